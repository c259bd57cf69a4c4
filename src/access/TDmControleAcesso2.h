#pragma once

#include "data/Funcionalidades.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class T_DmModeloConexao;
class TADODataSet;

/// One catalogue entry: the number rights are given for and its menu path ("A / B / C").
struct TFuncionalidade
{
    int IdFuncionalidade = 0;
    QString NomeFuncionalidade;
};

/// The functionality catalogue, indexed by the functionality number. Slots without an
/// entry hold number 0 and an empty name; every consumer skips them.
class TListaFuncionalidade
{
public:
    /// Grows the array so that IdFuncionalidade is a valid index and stores the entry
    /// there. A negative number raises ERangeError.
    void Add(int IdFuncionalidade, const QString& NomeFuncionalidade);
    /// Number of slots (the highest number plus one).
    int Length() const { return static_cast<int>(m_itens.size()); }
    /// The slot at a number; ERangeError outside 0 .. Length() - 1.
    const TFuncionalidade& operator[](int indice) const;
    /// True for a number inside the array whose slot holds an entry.
    bool Contem(int IdFuncionalidade) const;
    void Clear() { m_itens.clear(); }

    QList<TFuncionalidade>::const_iterator begin() const { return m_itens.cbegin(); }
    QList<TFuncionalidade>::const_iterator end() const { return m_itens.cend(); }

private:
    QList<TFuncionalidade> m_itens;
};

/// One right of the logged-in user.
struct TPermissaoAcesso
{
    int IdFuncionalidade = 0;
    int TipoAcesso = 0;
};

/// The logged-in user's rights, as loaded at login.
using TListaPermissaoAcesso = QList<TPermissaoAcesso>;

/// What depends on the canteen chosen at login.
struct TParametroSessao
{
    /// The custom report header (rich text).
    QString CabecalhoPersonalizado;
    /// Report logos (JPEG bytes); empty when none is stored.
    QByteArray LogotipoEsquerda;
    QByteArray LogotipoDireita;
    int IdCantina = 0;
    QString NomeCantina;
};

/// The logged-in user.
struct TOperador
{
    int IdUsuario = 0;
    /// Always lower case, as typed at login.
    QString Login;
    QString NomeUsuario;
    /// The stored password (a salted hash once the user has logged in).
    QString Senha;
    TListaPermissaoAcesso Permissoes;
    TParametroSessao ParametroSessao;
};

/// The one row of TbParametroGlobal (the logos are loaded per session, TParametroSessao).
/// Null columns read as 0, false or empty text.
struct TParametroGlobal
{
    int AtualizadorVersaoBD = 0;
    int AtualizadorArquivoRemotoVersao = 0;
    QString AtualizadorArquivoRemotoURL;
    QString AtualizadorProxyServidor;
    int AtualizadorProxyPorta = 0;
    QString AtualizadorProxyUsername;
    QString AtualizadorProxySenha;
    QString NomeViewIntegracao;
    QString TituloCampoClienteAgrupamento1;
    QString TituloCampoClienteAgrupamento2;
    QString TituloCampoClienteAgrupamento3;
    QString TituloCampoClienteAgrupamento4;
    QString TituloCampoClienteAgrupamento5;
    int KelvoBackup_ArquivoRemotoVersao = 0;
    QString KelvoBackup_ArquivoRemotoURL;
    QString KelvoBackup_PastaDestinoBackup;
    QString CabecalhoPersonalizado;
    bool StImprimirComprovantePosEntregaProduto = false;

    /// The title of grouping field 1 to 5; empty for any other number.
    QString TituloCampoClienteAgrupamento(int Numero) const;
};

/// The single authority on who is logged in and what that user may do: the
/// functionality catalogue, the login check, the connection's user stamp, the user's
/// rights, the chosen canteen and the global parameters.
///
/// Passwords: TbUsuario.Senha holds a salted hash (HashSenha, Argon2id). A row still holding
/// the old scrambled form or an older hash (PBKDF2, weaker Argon2id limits) is accepted with
/// its own check and replaced by a current hash at that login.
class TDmControleAcesso2 : public QObject
{
    Q_OBJECT

public:
    /// The support technician's login (compared with Operador.Login).
    static inline const QString LoginSuporte = QStringLiteral("zelador");

    /// Without a connection, the process's DmConexao is used (it may not exist yet: the
    /// module is created before connecting). Builds the catalogue.
    explicit TDmControleAcesso2(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);
    ~TDmControleAcesso2() override;

    TParametroGlobal ParametroGlobal;
    TListaFuncionalidade Funcionalidades;
    TOperador Operador;

    /// The whole login: remembers the canteen in TALU.INI ("Login", "Cantina"; also when
    /// the login is refused), checks login and password, stamps the user into the
    /// connection's #TempTable, upgrades an old scrambled password to a hash, fills
    /// Operador, loads the rights and the canteen's session parameters.
    /// Refused: EErroLogin, with Operador, the rights and #TempTable unchanged.
    void EfetuarLogin(const QString& Login, const QString& Senha, int IdCantina);
    /// Checks login and password without changing anything. EErroLogin
    /// "Login inexistente ou não ativo." or "Senha incorreta.".
    void ValidarLogin(const QString& Login, const QString& Senha, QString& SenhaArmazenada,
        QString& NomeUsuario, int& IdUsuario);

    /// The logged-in user's access type: 2 for -1 and below -100, 0 for -2, otherwise the
    /// highest granted to the user's groups (0 when none, also before any login).
    int ObterTipoAcesso(int IdFuncionalidade) const;
    bool TemPermissao(int IdFuncionalidade) const { return ObterTipoAcesso(IdFuncionalidade) > 0; }
    /// Another user's right, asked of the database.
    bool UsuarioTemPermissao(int IdFuncionalidade, int IdUsuario);
    /// The same by login; IdUsuario receives the user's number when a row exists.
    bool LoginTemPermissao(int IdFuncionalidade, const QString& Login, int& IdUsuario);
    /// The catalogue name of a number; the fixed texts for -1 and -2; empty otherwise.
    QString NomeFuncionalidade(int IdFuncionalidade) const;
    /// True when the logged-in user is the support technician.
    bool EhSuporte() const { return Operador.Login == LoginSuporte; }

    /// Creates and fills #TbFuncionalidade from the catalogue, once per connection.
    void CriarTabelaFuncionalidade();
    /// Reads TbParametroGlobal into ParametroGlobal.
    void CarregarParametrosGlobais();
    /// Fills Operador.ParametroSessao for the canteen, then reloads the global parameters.
    void CarregarParametrosSessao(int IdCantina);

    /// Whether a typed password matches a stored one: a hash (HashSenha), or the old
    /// scrambled form (CifrarSenha with the user's number as key, length 10). Trailing
    /// blanks of the typed password do not count, as they never did with the old form.
    static bool SenhaConfere(const QString& Senha, const QString& SenhaArmazenada, int IdUsuario);
    /// The form a new password is stored in (a salted hash).
    static QString GerarSenhaArmazenada(const QString& Senha);

    /// The canteen chosen at the last login attempt on this workstation (0 when none).
    static int CantinaLembrada();
    static void LembrarCantina(int IdCantina);

    TADODataSet* dtsValidarLoginSenha;
    TADODataSet* dtsPermissaoAcesso;
    TADODataSet* dtsPermissaoAcessoPorUsuario;

private:
    /// Creation: fills Funcionalidades from the catalogue, in its order.
    void DataModuleCreate();
    T_DmModeloConexao* Conexao() const;
    TParametroGlobal LerParametrosGlobais();
    /// Opens dtsValidarLoginSenha for the login; false when no row matches.
    bool AbrirUsuario(const QString& Login);
    bool AbrirPermissaoPorUsuario(int IdFuncionalidade, int IdUsuario, const QString& Login);
    void AtualizarSenhaAntiga(int IdUsuario, const QString& Senha, const QString& SenhaAnterior);

    T_DmModeloConexao* m_conexao;
};

/// The process's access-control module (created at start-up).
extern TDmControleAcesso2* DmControleAcesso2;
