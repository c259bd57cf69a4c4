/*
 * Holds the operator's session: password checks, access rights, the catalogue of features, and the
 * global and session parameters, all read through data sets on the module's connection or on the
 * global DmConexao. EfetuarLogin sets the order: remember the canteen, validate login and
 * password, check the canteen link, stamp the user number into #TempTable, replace an old password
 * form with a current hash, fill Operador and its permissions, then load the session parameters.
 * ObterTipoAcesso later answers from Operador.Permissoes in memory, while UsuarioTemPermissao and
 * LoginTemPermissao query the database for any user. DmControleAcesso2 is the process-wide
 * pointer, and the destructor clears it when it points to the instance being destroyed.
 */
#include "access/TDmControleAcesso2.h"

#include "data/CatalogoFuncionalidades.h"
#include "data/TADOCommand.h"
#include "data/TADODataSet.h"
#include "data/TDmConexao.h"
#include "data/TTransacao.h"
#include "util/Excecoes.h"
#include "util/Funcoes.h"
#include "util/HashSenha.h"
#include "util/Senha.h"
#include "util/TaluIni.h"

// Null at start; the destructor resets it only when it points to the instance being destroyed.
TDmControleAcesso2* DmControleAcesso2 = nullptr;

namespace {

// Finds only active users linked to at least one canteen. The login is compared the way the engine
// compares text, which is why AbrirUsuario retries in lower case.
const QString SqlValidarLoginSenha
    = QStringLiteral("SELECT\tu.IdUsuario, u.Login, u.Senha, u.NomeUsuario, u.TempoProtecaoTela\r\n"
                     "FROM\tTbUsuario u\r\n"
                     "WHERE\tEXISTS( SELECT * FROM TbUsuarioCantina uc WHERE uc.IdUsuario = u.IdUsuario )\r\n"
                     "\tAND Login = :Login\r\n"
                     "\tAND StAtivo = 1");

// A user in several groups gets, for each feature, the highest TipoAcesso among those groups.
const QString SqlPermissaoAcesso = QStringLiteral("SELECT  ug.IdUsuario,\r\n"
                                                  "\tfg.IdFuncionalidade,\r\n"
                                                  "\tTipoAcesso = MAX( fg.TipoAcesso )\r\n"
                                                  "\r\n"
                                                  "FROM    TbUsuarioGrupo ug,\r\n"
                                                  "\tTbFuncionalidadeGrupo fg\r\n"
                                                  "\r\n"
                                                  "WHERE   ug.IdGrupo = fg.IdGrupo AND\r\n"
                                                  "\tug.IdUsuario = :IdUsuario\r\n"
                                                  "\r\n"
                                                  "GROUP   BY ug.IdUsuario, fg.IdFuncionalidade");

// Matches a user by number or by login and asks about one feature, so callers pass 0 or an empty
// login for the side they do not know.
const QString SqlPermissaoAcessoPorUsuario
    = QStringLiteral("SELECT  ug.IdUsuario,\r\n"
                     "\tfg.IdFuncionalidade,\r\n"
                     "\tTipoAcesso = MAX( fg.TipoAcesso )\r\n"
                     "\r\n"
                     "FROM\tTbUsuarioGrupo ug,\r\n"
                     "\tTbFuncionalidadeGrupo fg,\r\n"
                     "\tTbUsuario u\r\n"
                     "\r\n"
                     "WHERE  u.IdUsuario = ug.IdUsuario AND \r\n"
                     "\tug.IdGrupo = fg.IdGrupo AND\r\n"
                     "\t( ug.IdUsuario = :IdUsuario OR u.Login = :Login ) AND\r\n"
                     "\tfg.IdFuncionalidade = :IdFuncionalidade\r\n"
                     "\r\n"
                     "GROUP   BY ug.IdUsuario, fg.IdFuncionalidade");

const QString SqlParametroGlobal
    = QStringLiteral("SELECT\tId = 1,\r\n\tpg.*\r\n\r\nFROM\tTbParametroGlobal pg");

// The canteen module's statement filtered by its key, and the two logo modules' statements
// with an empty filter: the same text those modules send.
const QString SqlCantinaPorId = QStringLiteral(
    "SELECT c.IdCantina, c.NomeCantina, c.StAtivo FROM TbCantina c  WHERE  c.IdCantina = :IdCantina  "
    "ORDER BY c.IdCantina, c.NomeCantina");
// %1 is the logo column's name and is filled in both places by a single arg().
const QString SqlLogotipo = QStringLiteral("SELECT Id = 1, %1 FROM ( SELECT %1 FROM TbParametroGlobal ) pl ");

// Checks whether the connection already has the temporary table, so CriarTabelaFuncionalidade
// builds it at most once per connection.
const QString SqlExisteTabelaFuncionalidade
    = QStringLiteral("SELECT CASE WHEN OBJECT_ID('tempdb..#TbFuncionalidade') IS NULL THEN 0 ELSE 1 END");
const QString SqlCriarTabelaFuncionalidade = QStringLiteral(
    "CREATE TABLE #TbFuncionalidade ( IdFuncionalidade INT, NomeFuncionalidade VARCHAR(150) )");

const QString MsgLoginInexistente = QStringLiteral("Login inexistente ou não ativo.");
const QString MsgSenhaIncorreta = QStringLiteral("Senha incorreta.");
const QString MsgCantinaNaoPermitida
    = QStringLiteral("Este usuário não tem acesso à cantina escolhida. Escolha uma das suas cantinas.");

// The length the old scrambled form pads the password to.
constexpr int TamanhoSenhaCifrada = 10;

// Removes trailing spaces only; leading spaces and other whitespace stay, so "abc  " becomes
// "abc".
QString SemBrancosFinais(const QString& texto)
{
    qsizetype fim = texto.size();
    while (fim > 0 && texto.at(fim - 1) == QLatin1Char(' '))
        --fim;
    return texto.left(fim);
}

/// No early exit: the time taken does not tell how much of the value matched.
bool IguaisTempoConstante(const QString& a, const QString& b)
{
    const qsizetype tamanho = qMax(a.size(), b.size());
    // Different lengths start as a mismatch, and the shorter text is read as zeros up to the
    // longer length, so "ab" against "abc" runs three steps and fails.
    char16_t diferenca = a.size() == b.size() ? 0 : 1;
    for (qsizetype i = 0; i < tamanho; ++i) {
        const char16_t ca = i < a.size() ? a.at(i).unicode() : 0;
        const char16_t cb = i < b.size() ? b.at(i).unicode() : 0;
        diferenca |= static_cast<char16_t>(ca ^ cb);
    }
    return diferenca == 0;
}

/// Closes a dataset when the scope ends, also on failure.
class FecharAoSair
{
public:
    explicit FecharAoSair(TADODataSet* dataset) : m_dataset(dataset) { }
    // Closes the data set even when an exception leaves the scope; copying is deleted so only one
    // guard closes it.
    ~FecharAoSair() { m_dataset->Close(); }
    FecharAoSair(const FecharAoSair&) = delete;
    FecharAoSair& operator=(const FecharAoSair&) = delete;

private:
    TADODataSet* m_dataset;
};

// Sets the type and size of a named parameter; size 0 is used for types without a length.
void DefinirTipo(TADODataSet* dataset, const char* nome, TFieldType tipo, int tamanho = 0)
{
    TParameter* p = dataset->Parameters().ParamByName(QString::fromLatin1(nome));
    p->SetDataType(tipo);
    p->SetSize(tamanho);
}

} // namespace

// ------------------------------------------------------------------------------ catalogue

void TListaFuncionalidade::Add(int IdFuncionalidade, const QString& NomeFuncionalidade)
{
    // A negative id throws. A larger id grows the list: adding 5 to an empty list gives six items,
    // and 0 to 4 stay default items with id 0. A repeated id replaces the earlier name.
    if (IdFuncionalidade < 0)
        throw ERangeError(QStringLiteral("Número de funcionalidade inválido: %1.").arg(IdFuncionalidade));
    if (IdFuncionalidade >= m_itens.size())
        m_itens.resize(IdFuncionalidade + 1);
    m_itens[IdFuncionalidade] = TFuncionalidade { IdFuncionalidade, NomeFuncionalidade };
}

const TFuncionalidade& TListaFuncionalidade::operator[](int indice) const
{
    // Unlike Contem, any index in range is allowed, so a gap returns its default item.
    if (indice < 0 || indice >= m_itens.size())
        throw ERangeError(QStringLiteral("Número de funcionalidade fora do catálogo: %1.").arg(indice));
    return m_itens.at(indice);
}

bool TListaFuncionalidade::Contem(int IdFuncionalidade) const
{
    // Id 0 and the gaps count as absent, because a default item carries id 0.
    return IdFuncionalidade > 0 && IdFuncionalidade < m_itens.size()
        && m_itens.at(IdFuncionalidade).IdFuncionalidade != 0;
}

QString TParametroGlobal::TituloCampoClienteAgrupamento(int Numero) const
{
    // Numbers outside 1..5 give an empty title.
    switch (Numero) {
    case 1:
        return TituloCampoClienteAgrupamento1;
    case 2:
        return TituloCampoClienteAgrupamento2;
    case 3:
        return TituloCampoClienteAgrupamento3;
    case 4:
        return TituloCampoClienteAgrupamento4;
    case 5:
        return TituloCampoClienteAgrupamento5;
    default:
        return {};
    }
}

// ------------------------------------------------------------------------------ module

TDmControleAcesso2::TDmControleAcesso2(QObject* parent, T_DmModeloConexao* conexao)
    : QObject(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("DmControleAcesso2"));

    dtsValidarLoginSenha = new TADODataSet(this, conexao);
    dtsValidarLoginSenha->setObjectName(QStringLiteral("dtsValidarLoginSenha"));
    dtsValidarLoginSenha->SetCommandText(SqlValidarLoginSenha);
    // The Login parameter is a 15-character string, as wide as the Login field.
    DefinirTipo(dtsValidarLoginSenha, "Login", TFieldType::ftString, 15);
    dtsValidarLoginSenha->AddField(QStringLiteral("IdUsuario"), TFieldType::ftInteger);
    dtsValidarLoginSenha->AddField(QStringLiteral("Login"), TFieldType::ftString, 15);
    // Wide enough for a salted hash, not only the 20-digit scrambled form.
    dtsValidarLoginSenha->AddField(QStringLiteral("Senha"), TFieldType::ftString, 200);
    dtsValidarLoginSenha->AddField(QStringLiteral("NomeUsuario"), TFieldType::ftString, 40);
    dtsValidarLoginSenha->AddField(QStringLiteral("TempoProtecaoTela"), TFieldType::ftInteger);

    dtsPermissaoAcesso = new TADODataSet(this, conexao);
    dtsPermissaoAcesso->setObjectName(QStringLiteral("dtsPermissaoAcesso"));
    dtsPermissaoAcesso->SetCommandText(SqlPermissaoAcesso);
    DefinirTipo(dtsPermissaoAcesso, "IdUsuario", TFieldType::ftInteger);

    dtsPermissaoAcessoPorUsuario = new TADODataSet(this, conexao);
    dtsPermissaoAcessoPorUsuario->setObjectName(QStringLiteral("dtsPermissaoAcessoPorUsuario"));
    dtsPermissaoAcessoPorUsuario->SetCommandText(SqlPermissaoAcessoPorUsuario);
    DefinirTipo(dtsPermissaoAcessoPorUsuario, "IdUsuario", TFieldType::ftInteger);
    DefinirTipo(dtsPermissaoAcessoPorUsuario, "Login", TFieldType::ftString, 15);
    DefinirTipo(dtsPermissaoAcessoPorUsuario, "IdFuncionalidade", TFieldType::ftInteger);

    // Both permission sets return the same three columns.
    for (TADODataSet* dts : { dtsPermissaoAcesso, dtsPermissaoAcessoPorUsuario }) {
        dts->AddField(QStringLiteral("IdUsuario"), TFieldType::ftInteger);
        dts->AddField(QStringLiteral("IdFuncionalidade"), TFieldType::ftInteger);
        dts->AddField(QStringLiteral("TipoAcesso"), TFieldType::ftInteger);
    }

    // Fills the catalogue while the module is being built.
    DataModuleCreate();
}

TDmControleAcesso2::~TDmControleAcesso2()
{
    // Only the instance the global points to clears it, so destroying any other instance leaves
    // the current one in place.
    if (DmControleAcesso2 == this)
        DmControleAcesso2 = nullptr;
}

void TDmControleAcesso2::DataModuleCreate()
{
    // Cleared first, so a second call rebuilds the catalogue instead of adding to it.
    Funcionalidades.Clear();
    for (const TItemCatalogo& item : CatalogoFuncionalidades())
        Funcionalidades.Add(item.IdFuncionalidade, QString::fromUtf8(item.NomeFuncionalidade));
}

T_DmModeloConexao* TDmControleAcesso2::Conexao() const
{
    // The connection given at construction wins; otherwise the global DmConexao is read at each
    // call, and with neither it throws.
    T_DmModeloConexao* conexao = m_conexao ? m_conexao : DmConexao;
    if (!conexao)
        throw EDatabaseError(QStringLiteral("Não há conexão com o banco de dados."));
    return conexao;
}

// ------------------------------------------------------------------------------ login

bool TDmControleAcesso2::SenhaConfere(const QString& Senha, const QString& SenhaArmazenada, int IdUsuario)
{
    // For a hash the trimmed password is tried first, because GerarSenhaArmazenada trims before
    // hashing; the exact text is tried only if trimming changed it, so "abc " tries "abc" and then
    // "abc ".
    if (HashSenha::EhHash(SenhaArmazenada)) {
        const QString semBrancos = SemBrancosFinais(Senha);
        if (HashSenha::Verificar(semBrancos, SenhaArmazenada))
            return true;
        // A hash made elsewhere from the password exactly as typed.
        return semBrancos != Senha && HashSenha::Verificar(Senha, SenhaArmazenada);
    }
    // The old form: the password padded with blanks to 10 characters, scrambled with the
    // user's number. Compared exactly, in constant time.
    return IguaisTempoConstante(
        CifrarSenha(Senha, QString::number(IdUsuario), TamanhoSenhaCifrada), SenhaArmazenada);
}

QString TDmControleAcesso2::GerarSenhaArmazenada(const QString& Senha)
{
    // Trailing spaces are trimmed so that SenhaConfere's first attempt matches this hash.
    return HashSenha::Gerar(SemBrancosFinais(Senha));
}

// Leaves dtsValidarLoginSenha open on the found row for the caller. The retry only runs when
// lowering changes the login: "Ana" also tries "ana", but "ana" is not asked twice.
bool TDmControleAcesso2::AbrirUsuario(const QString& Login)
{
    const auto abrir = [this](const QString& login) {
        dtsValidarLoginSenha->Close();
        dtsValidarLoginSenha->Parameters().ParamByName(QStringLiteral("Login"))->SetValue(login);
        dtsValidarLoginSenha->Open();
        return !dtsValidarLoginSenha->IsEmpty();
    };
    if (abrir(Login))
        return true;
    // Logins compare without letter case on the classic server; the engines here compare
    // exactly, and logins are kept in lower case.
    const QString minusculo = Login.toLower();
    return minusculo != Login && abrir(minusculo);
}

// The output arguments are written only after the password matches, so on an exception the
// caller's variables keep their values; the guard closes the data set in both cases.
void TDmControleAcesso2::ValidarLogin(const QString& Login, const QString& Senha, QString& SenhaArmazenada,
    QString& NomeUsuario, int& IdUsuario)
{
    FecharAoSair fechar(dtsValidarLoginSenha);
    if (!AbrirUsuario(Login))
        throw EErroLogin(MsgLoginInexistente);
    const int id = dtsValidarLoginSenha->FieldByName(QStringLiteral("IdUsuario"))->AsInteger();
    const QString armazenada = dtsValidarLoginSenha->FieldByName(QStringLiteral("Senha"))->AsString();
    const QString nome = dtsValidarLoginSenha->FieldByName(QStringLiteral("NomeUsuario"))->AsString();
    if (!SenhaConfere(Senha, armazenada, id))
        throw EErroLogin(MsgSenhaIncorreta);
    IdUsuario = id;
    NomeUsuario = nome;
    SenhaArmazenada = armazenada;
}

void TDmControleAcesso2::AtualizarSenhaAntiga(
    int IdUsuario, const QString& Senha, const QString& SenhaAnterior)
{
    // Conexao() throws when there is no connection, before any parameter is set.
    TADOCommand cmd(nullptr, Conexao());
    // Only while the row still holds the old value: a password changed meanwhile wins.
    cmd.SetCommandText(QStringLiteral(
        "UPDATE TbUsuario SET Senha = :Senha WHERE IdUsuario = :IdUsuario AND Senha = :SenhaAnterior"));
    TParameters& p = cmd.Parameters();
    p.ParamByName(QStringLiteral("Senha"))->SetDataType(TFieldType::ftString);
    p.ParamByName(QStringLiteral("Senha"))->SetValue(Senha);
    p.ParamByName(QStringLiteral("IdUsuario"))->SetDataType(TFieldType::ftInteger);
    p.ParamByName(QStringLiteral("IdUsuario"))->SetValue(IdUsuario);
    p.ParamByName(QStringLiteral("SenhaAnterior"))->SetDataType(TFieldType::ftString);
    p.ParamByName(QStringLiteral("SenhaAnterior"))->SetValue(SenhaAnterior);
    Conexao()->ExecutarComando(cmd);
}

void TDmControleAcesso2::EfetuarLogin(const QString& Login, const QString& Senha, int IdCantina)
{
    // Remembered also when the login is refused: the next start offers the same canteen.
    LembrarCantina(IdCantina);

    // Filled by ValidarLogin, which throws EErroLogin for an unknown login or a wrong password, so
    // nothing below runs in that case.
    QString senhaArmazenada;
    QString nomeUsuario;
    int idUsuario = 0;
    ValidarLogin(Login, Senha, senhaArmazenada, nomeUsuario, idUsuario);

    // Only a canteen the user is linked to may be entered (the support login goes anywhere).
    if (Login.toLower() != LoginSuporte
        && !Conexao()->ExisteRegistro(QStringLiteral("SELECT * FROM TbUsuarioCantina WHERE IdUsuario = ")
            + QString::number(idUsuario) + QStringLiteral(" AND IdCantina = ") + QString::number(IdCantina)))
        throw EErroLogin(MsgCantinaNaoPermitida);

    // Straight on the connection, outside the nesting rule: the stamp is no unit of work.
    Conexao()
        ->Executar(QStringLiteral("DELETE #TempTable\r\nINSERT INTO #TempTable ( IdUsuario ) VALUES ( ")
                + QString::number(idUsuario) + QStringLiteral(" ) \r\n"),
            nullptr)
        .finish();

    // An old scrambled password or an older hash is accepted this once and replaced by a
    // current hash (after the stamp, so the audit names the user himself).
    if (HashSenha::PrecisaAtualizar(senhaArmazenada)) {
        // The new hash is made from the typed password, and AtualizarSenhaAntiga writes it only if
        // the row still holds senhaArmazenada.
        const QString hash = GerarSenhaArmazenada(Senha);
        AtualizarSenhaAntiga(idUsuario, hash, senhaArmazenada);
        senhaArmazenada = hash;
    }

    // Operador is changed only after every check has passed; the login is kept in lower case.
    Operador.NomeUsuario = nomeUsuario;
    Operador.Login = Login.toLower();
    Operador.IdUsuario = idUsuario;
    Operador.Senha = senhaArmazenada;

    // The permissions are rebuilt from scratch for this user, one entry per feature row of the
    // query.
    Operador.Permissoes.clear();
    {
        FecharAoSair fechar(dtsPermissaoAcesso);
        dtsPermissaoAcesso->Close();
        dtsPermissaoAcesso->Parameters().ParamByName(QStringLiteral("IdUsuario"))->SetValue(idUsuario);
        dtsPermissaoAcesso->Open();
        const TField* funcionalidade = dtsPermissaoAcesso->FieldByName(QStringLiteral("IdFuncionalidade"));
        const TField* tipo = dtsPermissaoAcesso->FieldByName(QStringLiteral("TipoAcesso"));
        for (dtsPermissaoAcesso->First(); !dtsPermissaoAcesso->Eof(); dtsPermissaoAcesso->Next())
            Operador.Permissoes.append({ funcionalidade->AsInteger(), tipo->AsInteger() });
    }

    // If this throws, Operador already holds the new user and permissions while ParametroSessao
    // keeps its previous value.
    CarregarParametrosSessao(IdCantina);
}

int TDmControleAcesso2::CantinaLembrada()
{
    // Gives 0 when nothing was stored yet.
    return LerInteiroIni(QStringLiteral("Login"), QStringLiteral("Cantina"), 0);
}

void TDmControleAcesso2::LembrarCantina(int IdCantina)
{
    GravarInteiroIni(QStringLiteral("Login"), QStringLiteral("Cantina"), IdCantina);
}

// ------------------------------------------------------------------------------ rights

int TDmControleAcesso2::ObterTipoAcesso(int IdFuncionalidade) const
{
    // A fixed access type for a feature overrides whatever the groups grant.
    if (const std::optional<int> fixo = TipoAcessoFixo(IdFuncionalidade))
        return *fixo;
    for (const TPermissaoAcesso& permissao : Operador.Permissoes)
        if (permissao.IdFuncionalidade == IdFuncionalidade)
            return permissao.TipoAcesso;
    return TipoAcesso::Nenhum;
}

// Leaves the data set open on the result; each caller closes it with a guard.
bool TDmControleAcesso2::AbrirPermissaoPorUsuario(int IdFuncionalidade, int IdUsuario, const QString& Login)
{
    TADODataSet* dts = dtsPermissaoAcessoPorUsuario;
    dts->Close();
    TParameters& p = dts->Parameters();
    p.ParamByName(QStringLiteral("IdUsuario"))->SetValue(IdUsuario);
    p.ParamByName(QStringLiteral("Login"))->SetValue(Login);
    p.ParamByName(QStringLiteral("IdFuncionalidade"))->SetValue(IdFuncionalidade);
    dts->Open();
    return !dts->IsEmpty();
}

bool TDmControleAcesso2::UsuarioTemPermissao(int IdFuncionalidade, int IdUsuario)
{
    FecharAoSair fechar(dtsPermissaoAcessoPorUsuario);
    // An empty login makes the match by user number; only a TipoAcesso above 0 counts as
    // permission.
    return AbrirPermissaoPorUsuario(IdFuncionalidade, IdUsuario, QString())
        && dtsPermissaoAcessoPorUsuario->FieldByName(QStringLiteral("TipoAcesso"))->AsInteger() > 0;
}

bool TDmControleAcesso2::LoginTemPermissao(int IdFuncionalidade, const QString& Login, int& IdUsuario)
{
    FecharAoSair fechar(dtsPermissaoAcessoPorUsuario);
    // Number 0 makes the match by login. IdUsuario is written whenever a row is found, even when
    // the answer is false because TipoAcesso is 0.
    bool achou = AbrirPermissaoPorUsuario(IdFuncionalidade, 0, Login);
    if (!achou && Login.toLower() != Login) // the same letter-case rule as the login
        achou = AbrirPermissaoPorUsuario(IdFuncionalidade, 0, Login.toLower());
    if (!achou)
        return false;
    IdUsuario = dtsPermissaoAcessoPorUsuario->FieldByName(QStringLiteral("IdUsuario"))->AsInteger();
    return dtsPermissaoAcessoPorUsuario->FieldByName(QStringLiteral("TipoAcesso"))->AsInteger() > 0;
}

QString TDmControleAcesso2::NomeFuncionalidade(int IdFuncionalidade) const
{
    // Special names come first; an id outside the catalogue gives an empty text, and a gap gives
    // its default name.
    if (const QString especial = NomeFuncionalidadeEspecial(IdFuncionalidade); !especial.isEmpty())
        return especial;
    if (IdFuncionalidade < 0 || IdFuncionalidade >= Funcionalidades.Length())
        return {};
    return Funcionalidades[IdFuncionalidade].NomeFuncionalidade;
}

void TDmControleAcesso2::CriarTabelaFuncionalidade()
{
    T_DmModeloConexao* conexao = Conexao();
    // Returns early when the table exists, so repeated calls insert nothing twice.
    if (conexao->ObterValor(SqlExisteTabelaFuncionalidade).toInt() != 0)
        return;
    // Any failure rolls the whole table back (the nesting rule of ExecutarSQL).
    TTransacao transacao(*conexao);
    conexao->ExecutarSQL(SqlCriarTabelaFuncionalidade);
    for (const TFuncionalidade& f : Funcionalidades) {
        // Skips the gaps, which carry id 0.
        if (f.IdFuncionalidade == 0)
            continue;
        conexao->ExecutarSQL(
            QStringLiteral("INSERT INTO #TbFuncionalidade (IdFuncionalidade, NomeFuncionalidade) VALUES ( ")
            + QString::number(f.IdFuncionalidade) + QStringLiteral(", ") + QuotedStr(f.NomeFuncionalidade)
            + QStringLiteral(" )"));
    }
    // Commits the table and every inserted row together.
    transacao.Confirmar();
}

// ------------------------------------------------------------------------------ parameters

TParametroGlobal TDmControleAcesso2::LerParametrosGlobais()
{
    struct TColuna
    {
        const char* Nome;
        TFieldType Tipo;
        int Tamanho;
    };
    // Declares the type and size of each column of TbParametroGlobal that SqlParametroGlobal reads
    // into the fields of the data set.
    static const TColuna colunas[] = {
        { "AtualizadorVersaoBD", TFieldType::ftInteger, 0 },
        { "AtualizadorArquivoRemotoVersao", TFieldType::ftInteger, 0 },
        { "AtualizadorArquivoRemotoURL", TFieldType::ftString, 250 },
        { "AtualizadorProxyServidor", TFieldType::ftString, 100 },
        { "AtualizadorProxyPorta", TFieldType::ftInteger, 0 },
        { "AtualizadorProxyUsername", TFieldType::ftString, 20 },
        { "AtualizadorProxySenha", TFieldType::ftString, 20 },
        { "NomeViewIntegracao", TFieldType::ftString, 100 },
        { "TituloCampoClienteAgrupamento1", TFieldType::ftString, 20 },
        { "TituloCampoClienteAgrupamento2", TFieldType::ftString, 20 },
        { "TituloCampoClienteAgrupamento3", TFieldType::ftString, 20 },
        { "TituloCampoClienteAgrupamento4", TFieldType::ftString, 20 },
        { "TituloCampoClienteAgrupamento5", TFieldType::ftString, 20 },
        { "KelvoBackup_ArquivoRemotoVersao", TFieldType::ftInteger, 0 },
        { "KelvoBackup_ArquivoRemotoURL", TFieldType::ftString, 250 },
        { "KelvoBackup_PastaDestinoBackup", TFieldType::ftString, 250 },
        { "CabecalhoPersonalizado", TFieldType::ftMemo, 0 },
        { "StImprimirComprovantePosEntregaProduto", TFieldType::ftBoolean, 0 },
    };
    TADODataSet dts(nullptr, Conexao());
    dts.SetCommandText(SqlParametroGlobal);
    for (const TColuna& c : colunas)
        dts.AddField(QString::fromLatin1(c.Nome), c.Tipo, c.Tamanho);
    dts.Open();

    // An empty table reads as null columns: zeros, false and empty texts.
    const auto texto = [&dts](const char* nome) {
        return dts.FieldByName(QString::fromLatin1(nome))->AsString();
    };
    const auto inteiro = [&dts](const char* nome) {
        return dts.FieldByName(QString::fromLatin1(nome))->AsInteger();
    };
    TParametroGlobal pg;
    pg.AtualizadorVersaoBD = inteiro("AtualizadorVersaoBD");
    pg.AtualizadorArquivoRemotoVersao = inteiro("AtualizadorArquivoRemotoVersao");
    pg.AtualizadorArquivoRemotoURL = texto("AtualizadorArquivoRemotoURL");
    pg.AtualizadorProxyServidor = texto("AtualizadorProxyServidor");
    pg.AtualizadorProxyPorta = inteiro("AtualizadorProxyPorta");
    pg.AtualizadorProxyUsername = texto("AtualizadorProxyUsername");
    pg.AtualizadorProxySenha = texto("AtualizadorProxySenha");
    pg.NomeViewIntegracao = texto("NomeViewIntegracao");
    pg.TituloCampoClienteAgrupamento1 = texto("TituloCampoClienteAgrupamento1");
    pg.TituloCampoClienteAgrupamento2 = texto("TituloCampoClienteAgrupamento2");
    pg.TituloCampoClienteAgrupamento3 = texto("TituloCampoClienteAgrupamento3");
    pg.TituloCampoClienteAgrupamento4 = texto("TituloCampoClienteAgrupamento4");
    pg.TituloCampoClienteAgrupamento5 = texto("TituloCampoClienteAgrupamento5");
    pg.KelvoBackup_ArquivoRemotoVersao = inteiro("KelvoBackup_ArquivoRemotoVersao");
    pg.KelvoBackup_ArquivoRemotoURL = texto("KelvoBackup_ArquivoRemotoURL");
    pg.KelvoBackup_PastaDestinoBackup = texto("KelvoBackup_PastaDestinoBackup");
    pg.CabecalhoPersonalizado = texto("CabecalhoPersonalizado");
    // The only boolean column, so it is read outside the text and integer helpers.
    pg.StImprimirComprovantePosEntregaProduto
        = dts.FieldByName(QStringLiteral("StImprimirComprovantePosEntregaProduto"))->AsBoolean();
    dts.Close();
    return pg;
}

void TDmControleAcesso2::CarregarParametrosGlobais()
{
    ParametroGlobal = LerParametrosGlobais();
}

void TDmControleAcesso2::CarregarParametrosSessao(int IdCantina)
{
    // Built aside and stored at the end, so a failure leaves the previous session whole.
    TParametroSessao sessao;
    sessao.IdCantina = IdCantina;

    {
        // A local data set, closed when this block ends.
        TADODataSet cantina(nullptr, Conexao());
        cantina.SetCommandText(SqlCantinaPorId);
        DefinirTipo(&cantina, "IdCantina", TFieldType::ftInteger);
        cantina.Parameters().ParamByName(QStringLiteral("IdCantina"))->SetValue(IdCantina);
        cantina.AddField(QStringLiteral("IdCantina"), TFieldType::ftInteger);
        cantina.AddField(QStringLiteral("NomeCantina"), TFieldType::ftString, 50);
        cantina.AddField(QStringLiteral("StAtivo"), TFieldType::ftBoolean);
        cantina.Open();
        sessao.NomeCantina = cantina.FieldByName(QStringLiteral("NomeCantina"))->AsString();
    }

    // Reads a single blob column through SqlLogotipo and returns its bytes.
    const auto lerLogotipo = [this](const QString& coluna) {
        TADODataSet logotipo(nullptr, Conexao());
        logotipo.SetCommandText(SqlLogotipo.arg(coluna));
        logotipo.AddField(coluna, TFieldType::ftBlob);
        logotipo.Open();
        return logotipo.FieldByName(coluna)->AsBytes();
    };
    sessao.LogotipoEsquerda = lerLogotipo(QStringLiteral("LogotipoEsquerda"));
    sessao.LogotipoDireita = lerLogotipo(QStringLiteral("LogotipoDireita"));

    // One read serves the header and the global parameters reloaded after it.
    const TParametroGlobal pg = LerParametrosGlobais();
    sessao.CabecalhoPersonalizado = pg.CabecalhoPersonalizado;

    // The session and the global parameters are stored only after every read has succeeded.
    Operador.ParametroSessao = sessao;
    ParametroGlobal = pg;
}
