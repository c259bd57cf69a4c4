/*
 * Adapts the process's access-control module to the IAcessoJanelas interface the windows use,
 * through one static adapter. Each call reads the global DmControleAcesso2 at that moment, so
 * replacing or destroying the module is seen on the next question. The read-only questions answer
 * Nenhum or an empty text while it is null, but ValidarLogin and LoginTemPermissao go through
 * Modulo() and throw instead.
 */
#include "access/AcessoJanelasControleAcesso.h"

#include "access/TDmControleAcesso2.h"
#include "ui/AcessoJanelas.h"
#include "util/Excecoes.h"

namespace {

class TAcessoJanelasControleAcesso : public IAcessoJanelas
{
public:
    int ObterTipoAcesso(int IdFuncionalidade) const override
    {
        return DmControleAcesso2 ? DmControleAcesso2->ObterTipoAcesso(IdFuncionalidade) : TipoAcesso::Nenhum;
    }
    QString NomeFuncionalidade(int IdFuncionalidade) const override
    {
        return DmControleAcesso2 ? DmControleAcesso2->NomeFuncionalidade(IdFuncionalidade) : QString();
    }
    QString LoginAtual() const override
    {
        return DmControleAcesso2 ? DmControleAcesso2->Operador.Login : QString();
    }
    // Only the user number is returned; the stored password and the name are dropped, and a
    // refused login leaves through the exception ValidarLogin throws.
    int ValidarLogin(const QString& Login, const QString& Senha) override
    {
        QString senhaArmazenada;
        QString nomeUsuario;
        int idUsuario = 0;
        Modulo().ValidarLogin(Login, Senha, senhaArmazenada, nomeUsuario, idUsuario);
        return idUsuario;
    }
    bool LoginTemPermissao(int IdFuncionalidade, const QString& Login, int& IdUsuario) override
    {
        return Modulo().LoginTemPermissao(IdFuncionalidade, Login, IdUsuario);
    }

private:
    static TDmControleAcesso2& Modulo()
    {
        if (!DmControleAcesso2)
            throw EKelvora(QStringLiteral("O controle de acesso não foi carregado."));
        return *DmControleAcesso2;
    }
};

} // namespace

IAcessoJanelas& AcessoJanelasControleAcesso()
{
    // Function-local static, built on the first call and shared by every caller afterwards.
    static TAcessoJanelasControleAcesso acesso;
    return acesso;
}
