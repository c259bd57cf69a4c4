#pragma once

#include "ui/AcessoJanelas.h"

#include <QHash>

/// The logged-in user's rights as the window framework sees them, for tests of the framework
/// itself (below access control): installed while it lives, rights by functionality number.
class TAcessoJanelasTeste : public IAcessoJanelas
{
public:
    TAcessoJanelasTeste() : m_anterior(AcessoJanelas()) { DefinirAcessoJanelas(this); }
    ~TAcessoJanelasTeste() override { DefinirAcessoJanelas(m_anterior); }
    TAcessoJanelasTeste(const TAcessoJanelasTeste&) = delete;
    TAcessoJanelasTeste& operator=(const TAcessoJanelasTeste&) = delete;

    int ObterTipoAcesso(int IdFuncionalidade) const override { return Permissoes.value(IdFuncionalidade, 0); }
    QString NomeFuncionalidade(int IdFuncionalidade) const override { return Nomes.value(IdFuncionalidade); }
    QString LoginAtual() const override { return Login; }
    int ValidarLogin(const QString&, const QString&) override { return 0; }
    bool LoginTemPermissao(int, const QString&, int&) override { return false; }

    QHash<int, int> Permissoes;
    QHash<int, QString> Nomes;
    QString Login;

private:
    IAcessoJanelas* m_anterior;
};
