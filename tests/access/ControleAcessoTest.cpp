/*
 * Tests the access-control data module. The first tests need no database: they cover the catalogue
 * of numbered features, the special numbers and the support password. The database tests cover
 * login, rights, password upgrades, parameters and the feature table, and run once on SQLite and
 * once on PostgreSQL. Each database test points KELVORA_HOME at a temporary folder, connects with
 * the real schema and seeds the demo data before the module is created on that connection. Helpers
 * run SQL through TDmConexao::Executar with a callback that looks up each named parameter in a
 * hash.
 */
#include "access/ConfiguracaoAcesso.h"
#include "access/TDmControleAcesso2.h"
#include "data/TDmConexao.h"
#include "server/DadosDemo.h"
#include "server/EsquemaBanco.h"
#include "support/ConexaoTeste.h"
#include "support/EsquemaTeste.h"
#include "util/Excecoes.h"
#include "util/HashSenha.h"
#include "util/Senha.h"
#include "util/TaluIni.h"

#include <QCryptographicHash>
#include <QHash>
#include <QPasswordDigestor>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

/// Runs a login and returns the EErroLogin message; empty when it succeeded.
template<typename F>
QString MensagemErroLogin(F&& login)
{
    // Only EErroLogin is caught. Any other exception leaves this function and fails the test, and
    // a login that succeeds gives an empty string.
    try {
        login();
    } catch (const EErroLogin& e) {
        return e.Mensagem();
    }
    return {};
}

/// Sets an environment variable for one scope and puts the old value back.
class VariavelAmbiente
{
public:
    // Remembers whether the variable existed, so the destructor can unset it rather than leave it
    // set to an empty value. nome is kept as a pointer and must outlive the object, as string
    // literals do.
    VariavelAmbiente(const char* nome, const QByteArray& valor)
        : m_nome(nome), m_tinha(qEnvironmentVariableIsSet(nome)), m_antigo(qgetenv(nome))
    {
        qputenv(nome, valor);
    }
    ~VariavelAmbiente()
    {
        if (m_tinha)
            qputenv(m_nome, m_antigo);
        else
            qunsetenv(m_nome);
    }

private:
    const char* m_nome;
    bool m_tinha;
    QByteArray m_antigo;
};

// ------------------------------------------------------------------------------ no database

TEST(ControleAcessoCatalogoTest, CatalogoIndexadoPeloNumeroComEntradasExatas)
{
    // The catalogue is indexed by feature number: slot i holds feature i, and unused slots have
    // IdFuncionalidade 0 and an empty name.
    TDmControleAcesso2 dm;
    const TListaFuncionalidade& f = dm.Funcionalidades;
    ASSERT_EQ(f.Length(), 42); // the highest number is 41

    int entradas = 0;
    for (int i = 0; i < f.Length(); ++i) {
        if (f[i].IdFuncionalidade == 0) {
            EXPECT_TRUE(f[i].NomeFuncionalidade.isEmpty()) << i;
            EXPECT_FALSE(f.Contem(i)) << i;
            continue;
        }
        ++entradas;
        EXPECT_EQ(f[i].IdFuncionalidade, i);
        EXPECT_TRUE(f.Contem(i));
    }
    // 36 entries in 42 slots leave 6 empty ones, exactly the six listed next.
    EXPECT_EQ(entradas, 36);
    for (int vazio : { 0, 3, 4, 5, 9, 12 })
        EXPECT_EQ(f[vazio].IdFuncionalidade, 0) << vazio;

    // Trailing blanks and accents exactly as stored.
    EXPECT_EQ(f[29].NomeFuncionalidade, QStringLiteral("Movimentação / Entrega de produto "));
    EXPECT_EQ(f[41].NomeFuncionalidade,
        QStringLiteral("Arquivo / Cadastro de clientes / Alterar percentual de desconto automático "));
    EXPECT_EQ(f[38].NomeFuncionalidade, QStringLiteral("Movimentação / Preparar/transformar refeição"));
    EXPECT_EQ(f[7].NomeFuncionalidade, QStringLiteral("Ajuda / Histórico de atualizações"));
    // An index outside 0..Length()-1 raises ERangeError instead of returning an empty slot.
    EXPECT_THROW(f[42], ERangeError);
    EXPECT_THROW(f[-1], ERangeError);

    // Add grows the list to the highest number plus one. Adding 3 gives length 4, adding 1
    // afterwards does not shrink it, and slots 0 and 2 stay empty.
    TListaFuncionalidade nova;
    nova.Add(3, QStringLiteral("C"));
    nova.Add(1, QStringLiteral("A"));
    EXPECT_EQ(nova.Length(), 4);
    EXPECT_EQ(nova[3].NomeFuncionalidade, QStringLiteral("C"));
    EXPECT_EQ(nova[2].IdFuncionalidade, 0);
    // A negative number cannot be a slot and raises ERangeError.
    EXPECT_THROW(nova.Add(-5, QStringLiteral("X")), ERangeError);
}

TEST(ControleAcessoCatalogoTest, NumerosEspeciaisENomesAntesDoLogin)
{
    TDmControleAcesso2 dm;
    // Each case gives a number, its expected access type and its expected name. Only -1, -2 and
    // catalogue entries have names, and with nobody logged in every catalogue feature gives 0.
    const struct
    {
        int Numero;
        int TipoAcesso;
        const char* Nome;
    } casos[] = {
        { -1, 2, "Funcionalidade sempre visível ou permitida" },
        { -2, 0, "Funcionalidade nunca visível ou permitida" }, { -150, 2, "" }, { -101, 2, "" },
        { -100, 0, "" }, // only numbers below -100 are always allowed
        { -50, 0, "" }, { 11, 0, "Utilitários / Parâmetros globais" }, // nobody logged in yet
        { 3, 0, "" }, // a slot without an entry
        { 500, 0, "" }, // outside the catalogue
    };
    for (const auto& c : casos) {
        EXPECT_EQ(dm.ObterTipoAcesso(c.Numero), c.TipoAcesso) << c.Numero;
        // TemPermissao must agree with the access type: any type above 0 grants access.
        EXPECT_EQ(dm.TemPermissao(c.Numero), c.TipoAcesso > 0) << c.Numero;
        EXPECT_EQ(dm.NomeFuncionalidade(c.Numero), QString::fromUtf8(c.Nome)) << c.Numero;
    }
}

TEST(ControleAcessoCatalogoTest, SenhaSuporteTemUmCaractereEVemDoAmbiente)
{
    {
        // A one-character value is taken as the support password.
        VariavelAmbiente v("KELVORA_SENHA_SUPORTE", "q");
        EXPECT_EQ(ConfiguracaoAcesso::SenhaSuporte(), QStringLiteral("q"));
    }
    // An empty variable gives the built-in default, captured here to compare against below.
    QString padrao;
    {
        VariavelAmbiente v("KELVORA_SENHA_SUPORTE", "");
        padrao = ConfiguracaoAcesso::SenhaSuporte();
    }
    EXPECT_EQ(padrao.size(), 1);
    // A value of another length is a mistake in the setting: the default stays.
    VariavelAmbiente v("KELVORA_SENHA_SUPORTE", "abc");
    EXPECT_EQ(ConfiguracaoAcesso::SenhaSuporte(), padrao);
}

// ------------------------------------------------------------------------------ database

class ControleAcessoTest : public ::testing::TestWithParam<Motor>
{
protected:
    // KELVORA_HOME is set before the module exists, so anything it writes to TALU.INI goes to the
    // temporary folder and not to the program's folder.
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_ambiente = std::make_unique<VariavelAmbiente>("KELVORA_HOME", m_home.path().toLocal8Bit());
        m_banco = std::make_unique<BancoTeste>(GetParam());
        KELVORA_EXIGIR_BANCO(*m_banco);
        ConectarComEsquemaReal(conexao, *m_banco);
        // The users, canteens and groups the tests look up by name come from the demo data seeded
        // here.
        DadosDemo::Semear(conexao);
        dm = std::make_unique<TDmControleAcesso2>(nullptr, &conexao);
    }

    // Returns the first column of the first row, or an empty QVariant when there is no row. A name
    // missing from parametros is bound as an empty QVariant. finish() releases the query before
    // the next statement runs.
    QVariant Valor(const QString& sql, const QHash<QString, QVariant>& parametros = {})
    {
        QSqlQuery& q = conexao.Executar(sql, [&](const QString& nome) { return parametros.value(nome); });
        const QVariant v = q.next() ? q.value(0) : QVariant();
        q.finish();
        return v;
    }

    void Executar(const QString& sql, const QHash<QString, QVariant>& parametros = {})
    {
        conexao.Executar(sql, [&](const QString& nome) { return parametros.value(nome); }).finish();
    }

    int IdUsuario(const QString& login)
    {
        return Valor(QStringLiteral("SELECT IdUsuario FROM TbUsuario WHERE Login = :Login"),
            { { QStringLiteral("Login"), login } })
            .toInt();
    }

    int IdCantina(const QString& nome)
    {
        return Valor(QStringLiteral("SELECT IdCantina FROM TbCantina WHERE NomeCantina = :Nome"),
            { { QStringLiteral("Nome"), nome } })
            .toInt();
    }

    QString SenhaArmazenada(int idUsuario)
    {
        return Valor(QStringLiteral("SELECT Senha FROM TbUsuario WHERE IdUsuario = :IdUsuario"),
            { { QStringLiteral("IdUsuario"), idUsuario } })
            .toString();
    }

    /// The connection's user stamp: every row of #TempTable.
    QList<int> Carimbo()
    {
        QList<int> ids;
        // nullptr: the statement has no parameters.
        QSqlQuery& q = conexao.Executar(QStringLiteral("SELECT IdUsuario FROM #TempTable"), nullptr);
        while (q.next())
            ids.append(q.value(0).toInt());
        q.finish();
        return ids;
    }

    /// A user with a hashed password (its login), optionally linked to a canteen.
    int CriarUsuario(const QString& login, bool ativo, int idCantina)
    {
        // The new id is MAX+1, and the stored password is the hash of the login, so each created
        // user logs in with its own login as password. A user is linked to a canteen only when
        // idCantina is above 0, which is how a user without a canteen is made.
        const int id = Valor(QStringLiteral("SELECT MAX(IdUsuario) FROM TbUsuario")).toInt() + 1;
        Executar(QStringLiteral("INSERT INTO TbUsuario (IdUsuario, Login, Senha, NomeUsuario, "
                                "TempoProtecaoTela, StAtivo) "
                                "VALUES (:Id, :Login, :Senha, :Nome, 5, :Ativo)"),
            { { QStringLiteral("Id"), id }, { QStringLiteral("Login"), login },
                { QStringLiteral("Senha"), HashSenha::Gerar(login) },
                { QStringLiteral("Nome"), QStringLiteral("Usuário ") + login },
                { QStringLiteral("Ativo"), ativo ? 1 : 0 } });
        if (idCantina > 0)
            Executar(QStringLiteral("INSERT INTO TbUsuarioCantina (IdUsuario, IdCantina) VALUES (:U, :C)"),
                { { QStringLiteral("U"), id }, { QStringLiteral("C"), idCantina } });
        return id;
    }

    // Declared in this order so that destruction runs backwards: the module, the connection and
    // the database go first, then the environment is restored, and only then is the temporary
    // folder removed.
    QTemporaryDir m_home;
    std::unique_ptr<VariavelAmbiente> m_ambiente;
    std::unique_ptr<BancoTeste> m_banco;
    TDmConexao conexao;
    std::unique_ptr<TDmControleAcesso2> dm;
};

TEST_P(ControleAcessoTest, LoginCarimbaAConexaoECarregaUsuarioDireitosESessao)
{
    const int idAdmin = IdUsuario(QStringLiteral("admin"));
    const int ginasio = IdCantina(QStringLiteral("Cantina do Ginásio"));

    // Typed in mixed case and with trailing blanks: the login is kept in lower case and
    // the blanks do not count, as with the old padded password.
    dm->EfetuarLogin(QStringLiteral("Admin"), QStringLiteral("admin  "), ginasio);

    EXPECT_EQ(dm->Operador.IdUsuario, idAdmin);
    EXPECT_EQ(dm->Operador.Login, QStringLiteral("admin"));
    EXPECT_EQ(dm->Operador.NomeUsuario, QStringLiteral("Administrador do sistema"));
    // Operador.Senha holds the stored text, not the typed password.
    EXPECT_EQ(dm->Operador.Senha, SenhaArmazenada(idAdmin));
    EXPECT_EQ(dm->Operador.ParametroSessao.IdCantina, ginasio);
    EXPECT_EQ(dm->Operador.ParametroSessao.NomeCantina, QStringLiteral("Cantina do Ginásio"));
    // The stamp is the connection's #TempTable: exactly one row, holding the logged user.
    EXPECT_EQ(Carimbo(), QList<int> { idAdmin });
    // The chosen canteen is remembered both through the module and in the Login/Cantina key of the
    // temporary TALU.INI.
    EXPECT_EQ(TDmControleAcesso2::CantinaLembrada(), ginasio);
    EXPECT_EQ(LerInteiroIni(QStringLiteral("Login"), QStringLiteral("Cantina"), 0), ginasio);
    EXPECT_EQ(dm->ObterTipoAcesso(11), 2);
    // -2 gives 0 even for the administrator.
    EXPECT_EQ(dm->ObterTipoAcesso(-2), 0);
    EXPECT_FALSE(dm->EhSuporte());

    // The next login replaces user, rights, canteen and stamp.
    const int central = IdCantina(QStringLiteral("Cantina Central"));
    // The school's support login, here in no group (the demo puts it among the administrators).
    const int idZelador
        = Valor(QStringLiteral("SELECT IdUsuario FROM TbUsuario WHERE Login = 'zelador'")).toInt();
    ASSERT_GT(idZelador, 0);
    // With every group membership of the support login removed, EhSuporte must still hold and -1
    // must still be allowed, while features granted through groups drop to 0.
    Executar(QStringLiteral("DELETE FROM TbUsuarioGrupo WHERE IdUsuario = :U"),
        { { QStringLiteral("U"), idZelador } });
    dm->EfetuarLogin(QStringLiteral("ZELADOR"), QStringLiteral("zelador"), central);
    EXPECT_EQ(dm->Operador.IdUsuario, idZelador);
    EXPECT_TRUE(dm->EhSuporte());
    EXPECT_EQ(dm->Operador.ParametroSessao.NomeCantina, QStringLiteral("Cantina Central"));
    EXPECT_EQ(Carimbo(), QList<int> { idZelador });
    EXPECT_TRUE(dm->Operador.Permissoes.isEmpty()); // in no group
    EXPECT_EQ(dm->ObterTipoAcesso(11), 0);
    EXPECT_EQ(dm->ObterTipoAcesso(-1), 2);
}

TEST_P(ControleAcessoTest, LoginRecusadoNaoMudaNadaAlemDaCantinaLembrada)
{
    const int central = IdCantina(QStringLiteral("Cantina Central"));
    const int ginasio = IdCantina(QStringLiteral("Cantina do Ginásio"));
    // Two users the login must refuse with the same message as an unknown login: one is inactive
    // and one is linked to no canteen.
    CriarUsuario(QStringLiteral("inativo"), false, central);
    CriarUsuario(QStringLiteral("semcantina"), true, 0);
    // The supervisor's session is the state that every refused login below must leave unchanged.
    dm->EfetuarLogin(QStringLiteral("supervisor"), QStringLiteral("supervisor"), central);
    const int idSupervisor = dm->Operador.IdUsuario;
    const TListaPermissaoAcesso permissoes = dm->Operador.Permissoes;

    // An empty password and a password with extra characters are both wrong. An unknown, inactive,
    // canteen-less or empty login all give one shared message.
    const struct
    {
        const char* Login;
        const char* Senha;
        const char* Mensagem;
    } casos[] = {
        { "operador", "errada", "Senha incorreta." },
        { "operador", "", "Senha incorreta." },
        { "operador", "operador1", "Senha incorreta." },
        { "ninguem", "ninguem", "Login inexistente ou não ativo." },
        { "inativo", "inativo", "Login inexistente ou não ativo." },
        { "semcantina", "semcantina", "Login inexistente ou não ativo." },
        { "", "", "Login inexistente ou não ativo." },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Login);
        const QString login = QString::fromUtf8(c.Login);
        const QString senha = QString::fromUtf8(c.Senha);
        EXPECT_EQ(MensagemErroLogin([&] { dm->EfetuarLogin(login, senha, ginasio); }),
            QString::fromUtf8(c.Mensagem));
        QString armazenada, nome;
        // -7 is a marker: a refused validation must leave the output id untouched.
        int id = -7;
        EXPECT_EQ(MensagemErroLogin([&] { dm->ValidarLogin(login, senha, armazenada, nome, id); }),
            QString::fromUtf8(c.Mensagem));
        EXPECT_EQ(id, -7);

        EXPECT_EQ(dm->Operador.IdUsuario, idSupervisor);
        EXPECT_EQ(dm->Operador.Login, QStringLiteral("supervisor"));
        EXPECT_EQ(dm->Operador.ParametroSessao.IdCantina, central);
        EXPECT_EQ(dm->Operador.Permissoes.size(), permissoes.size());
        EXPECT_EQ(Carimbo(), QList<int> { idSupervisor });
        // The canteen chosen is remembered for the next start even so.
        EXPECT_EQ(TDmControleAcesso2::CantinaLembrada(), ginasio);
    }

    QString armazenada, nome;
    int id = 0;
    // A valid check fills the id, the name and the stored password.
    dm->ValidarLogin(QStringLiteral("operador"), QStringLiteral("operador"), armazenada, nome, id);
    EXPECT_EQ(id, IdUsuario(QStringLiteral("operador")));
    EXPECT_EQ(nome, QStringLiteral("Paulo Henrique Souza"));
    EXPECT_EQ(armazenada, SenhaArmazenada(id));
    EXPECT_EQ(Carimbo(), QList<int> { idSupervisor }); // validating is not logging in
}

TEST_P(ControleAcessoTest, TipoAcessoEhOMaiorEntreOsGruposDoUsuario)
{
    const int central = IdCantina(QStringLiteral("Cantina Central"));
    const int idOperador = IdUsuario(QStringLiteral("operador"));
    dm->EfetuarLogin(QStringLiteral("operador"), QStringLiteral("operador"), central);
    EXPECT_EQ(dm->ObterTipoAcesso(16), 2);
    EXPECT_EQ(dm->ObterTipoAcesso(17), 1);
    EXPECT_EQ(dm->ObterTipoAcesso(11), 0);
    EXPECT_FALSE(dm->TemPermissao(11));

    EXPECT_TRUE(dm->UsuarioTemPermissao(16, idOperador));
    EXPECT_FALSE(dm->UsuarioTemPermissao(11, idOperador));
    int id = 0;
    EXPECT_TRUE(dm->LoginTemPermissao(17, QStringLiteral("Operador"), id));
    EXPECT_EQ(id, idOperador);
    id = 0;
    EXPECT_FALSE(dm->LoginTemPermissao(11, QStringLiteral("operador"), id));
    EXPECT_FALSE(dm->LoginTemPermissao(16, QStringLiteral("ninguem"), id));

    // Supervisors grant 17 with 2 and 11 with 1: the highest of both groups counts, from
    // the next login on.
    const int supervisores
        = Valor(QStringLiteral("SELECT IdGrupo FROM TbGrupo WHERE NomeGrupo = 'Supervisores'")).toInt();
    Executar(QStringLiteral("INSERT INTO TbUsuarioGrupo (IdUsuario, IdGrupo) VALUES (:U, :G)"),
        { { QStringLiteral("U"), idOperador }, { QStringLiteral("G"), supervisores } });
    EXPECT_EQ(dm->ObterTipoAcesso(17), 1);
    dm->EfetuarLogin(QStringLiteral("operador"), QStringLiteral("operador"), central);
    EXPECT_EQ(dm->ObterTipoAcesso(17), 2);
    EXPECT_EQ(dm->ObterTipoAcesso(11), 1);
    EXPECT_EQ(dm->ObterTipoAcesso(16), 2);
    EXPECT_EQ(dm->ObterTipoAcesso(5), 0);
    EXPECT_TRUE(dm->UsuarioTemPermissao(11, idOperador));
    int quantas17 = 0;
    for (const TPermissaoAcesso& p : dm->Operador.Permissoes)
        quantas17 += p.IdFuncionalidade == 17 ? 1 : 0;
    EXPECT_EQ(quantas17, 1);
}

TEST_P(ControleAcessoTest, SenhaAntigaEhAceitaUmaVezEGuardadaComoHash)
{
    const int central = IdCantina(QStringLiteral("Cantina Central"));
    const int id = IdUsuario(QStringLiteral("operador"));
    // The legacy form: the password is scrambled with the user id as key and padded to 10
    // characters, so 5 letters plus 5 blanks give 20 hexadecimal digits.
    const QString antiga = CifrarSenha(QStringLiteral("velha"), QString::number(id), 10);
    ASSERT_EQ(antiga.size(), 20);
    Executar(QStringLiteral("UPDATE TbUsuario SET Senha = :Senha WHERE IdUsuario = :Id"),
        { { QStringLiteral("Senha"), antiga }, { QStringLiteral("Id"), id } });

    // A wrong password, the scrambled text itself, and a mere check change nothing.
    EXPECT_EQ(MensagemErroLogin(
                  [&] { dm->EfetuarLogin(QStringLiteral("operador"), QStringLiteral("nova"), central); }),
        QStringLiteral("Senha incorreta."));
    // Typing the stored scrambled text itself must not log in.
    EXPECT_EQ(MensagemErroLogin([&] { dm->EfetuarLogin(QStringLiteral("operador"), antiga, central); }),
        QStringLiteral("Senha incorreta."));
    QString armazenada, nome;
    int idValidado = 0;
    // ValidarLogin accepts the legacy password but leaves it stored as it was.
    dm->ValidarLogin(QStringLiteral("operador"), QStringLiteral("velha"), armazenada, nome, idValidado);
    EXPECT_EQ(armazenada, antiga);
    EXPECT_EQ(SenhaArmazenada(id), antiga);

    // Padded to 10 characters as before: trailing blanks still match.
    dm->EfetuarLogin(QStringLiteral("operador"), QStringLiteral("velha   "), central);
    // After the first accepted login, the stored value is a hash of the password without its
    // padding blanks.
    const QString hash = SenhaArmazenada(id);
    EXPECT_TRUE(HashSenha::EhHash(hash));
    EXPECT_TRUE(HashSenha::Verificar(QStringLiteral("velha"), hash));
    EXPECT_EQ(dm->Operador.Senha, hash);

    // From now on only the hash is checked.
    dm->EfetuarLogin(QStringLiteral("operador"), QStringLiteral("velha"), central);
    EXPECT_EQ(SenhaArmazenada(id), hash);
    EXPECT_EQ(MensagemErroLogin(
                  [&] { dm->EfetuarLogin(QStringLiteral("operador"), QStringLiteral("velho"), central); }),
        QStringLiteral("Senha incorreta."));
}

TEST_P(ControleAcessoTest, HashesAnterioresSaoTrocadosPorArgon2idNoLogin)
{
    const int central = IdCantina(QStringLiteral("Cantina Central"));
    const int id = IdUsuario(QStringLiteral("operador"));
    // A fixed 16-byte salt makes the PBKDF2 text reproducible.
    const QByteArray sal = QByteArrayLiteral("sal-de-16-bytes!");
    // Two older stored forms of the password "velha": the scrambled text, and a text
    // "PBKDF2-SHA256$iterations$salt$key" with the salt and a 32-byte key in Base64.
    const struct
    {
        const char* Forma;
        QString Armazenada;
    } casos[] = {
        { "embaralhada", CifrarSenha(QStringLiteral("velha"), QString::number(id), 10) },
        { "PBKDF2 de 60 000 iterações",
            QStringLiteral("PBKDF2-SHA256$60000$") + QString::fromLatin1(sal.toBase64()) + QLatin1Char('$')
                + QString::fromLatin1(QPasswordDigestor::deriveKeyPbkdf2(
                    QCryptographicHash::Sha256, QByteArrayLiteral("velha"), sal, 60000, 32)
                                          .toBase64()) },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Forma);
        Executar(QStringLiteral("UPDATE TbUsuario SET Senha = :Senha WHERE IdUsuario = :Id"),
            { { QStringLiteral("Senha"), c.Armazenada }, { QStringLiteral("Id"), id } });
        EXPECT_EQ(MensagemErroLogin([&] {
            dm->EfetuarLogin(QStringLiteral("operador"), QStringLiteral("velho"), central);
        }),
            QStringLiteral("Senha incorreta."));
        EXPECT_EQ(SenhaArmazenada(id), c.Armazenada) << "a refused login changes nothing";

        // A successful login replaces either form with an Argon2id hash that needs no further
        // upgrade.
        dm->EfetuarLogin(QStringLiteral("operador"), QStringLiteral("velha"), central);
        const QString nova = SenhaArmazenada(id);
        EXPECT_TRUE(nova.startsWith(QStringLiteral("$argon2id$"))) << nova.toStdString();
        EXPECT_FALSE(HashSenha::PrecisaAtualizar(nova));
        EXPECT_TRUE(HashSenha::Verificar(QStringLiteral("velha"), nova));

        // The next login finds nothing to upgrade.
        dm->EfetuarLogin(QStringLiteral("operador"), QStringLiteral("velha"), central);
        EXPECT_EQ(SenhaArmazenada(id), nova);
    }
}

TEST_P(ControleAcessoTest, ParametrosGlobaisESessaoCarregamValoresTipados)
{
    // Binary value for the left logo, used to check that the bytes come back unchanged.
    const QByteArray logo = QByteArray::fromHex("FFD8FFE000104A46494600010100000100010000FFD9");
    // Sets text with accents and backslashes, a NULL text, a port, a flag and binary data, to
    // check that each kind is loaded with its type.
    Executar(
        QStringLiteral("UPDATE TbParametroGlobal SET AtualizadorProxyServidor = :Servidor, "
                       "AtualizadorProxyPorta = 8080, AtualizadorProxyUsername = NULL, "
                       "TituloCampoClienteAgrupamento5 = :Titulo, "
                       "KelvoBackup_PastaDestinoBackup = :Pasta, StImprimirComprovantePosEntregaProduto = 1, "
                       "CabecalhoPersonalizado = :Cabecalho, LogotipoEsquerda = :Logo"),
        { { QStringLiteral("Servidor"), QStringLiteral("proxy.escola") },
            { QStringLiteral("Titulo"), QStringLiteral("Período") },
            { QStringLiteral("Pasta"), QStringLiteral("D:\\Backup") },
            { QStringLiteral("Cabecalho"), QStringLiteral("{\\rtf1 Escola São José}") },
            { QStringLiteral("Logo"), logo } });

    dm->CarregarParametrosGlobais();
    const TParametroGlobal& pg = dm->ParametroGlobal;
    EXPECT_EQ(pg.AtualizadorVersaoBD, AtualizadorEsquema::VersaoBancoDados);
    EXPECT_EQ(pg.AtualizadorArquivoRemotoVersao, 1001070);
    EXPECT_EQ(pg.AtualizadorProxyServidor, QStringLiteral("proxy.escola"));
    EXPECT_EQ(pg.AtualizadorProxyPorta, 8080);
    // A NULL text column is read as an empty string.
    EXPECT_TRUE(pg.AtualizadorProxyUsername.isEmpty());
    EXPECT_TRUE(pg.NomeViewIntegracao.isEmpty());
    EXPECT_EQ(pg.TituloCampoClienteAgrupamento1, QStringLiteral("Curso"));
    EXPECT_EQ(pg.TituloCampoClienteAgrupamento(5), QStringLiteral("Período"));
    EXPECT_TRUE(pg.TituloCampoClienteAgrupamento(4).isEmpty());
    // A grouping title number beyond the fields, here 6, gives an empty string and not an error.
    EXPECT_TRUE(pg.TituloCampoClienteAgrupamento(6).isEmpty());
    EXPECT_EQ(pg.KelvoBackup_PastaDestinoBackup, QStringLiteral("D:\\Backup"));
    EXPECT_TRUE(pg.StImprimirComprovantePosEntregaProduto);

    // These are changed after the first load, so the session load below must read them again. The
    // NULL port must then become 0.
    Executar(QStringLiteral("UPDATE TbParametroGlobal SET StImprimirComprovantePosEntregaProduto = 0, "
                            "AtualizadorProxyPorta = NULL"));
    const int central = IdCantina(QStringLiteral("Cantina Central"));
    dm->CarregarParametrosSessao(central);
    const TParametroSessao& sessao = dm->Operador.ParametroSessao;
    EXPECT_EQ(sessao.IdCantina, central);
    EXPECT_EQ(sessao.NomeCantina, QStringLiteral("Cantina Central"));
    EXPECT_EQ(sessao.CabecalhoPersonalizado, QStringLiteral("{\\rtf1 Escola São José}"));
    EXPECT_EQ(sessao.LogotipoEsquerda, logo);
    EXPECT_TRUE(sessao.LogotipoDireita.isEmpty());
    // The session reloads the global parameters too.
    EXPECT_FALSE(dm->ParametroGlobal.StImprimirComprovantePosEntregaProduto);
    EXPECT_EQ(dm->ParametroGlobal.AtualizadorProxyPorta, 0);
}

TEST_P(ControleAcessoTest, TabelaDeFuncionalidadesCriadaUmaVezPorConexao)
{
    // A name with an apostrophe and a trailing blank must arrive as it is.
    dm->Funcionalidades.Add(45, QStringLiteral("Teste / D'Ávila "));
    // Called twice: the second call must neither fail nor add rows. The 36 catalogue entries plus
    // feature 45 give 37 rows, and the empty slots, numbered 0, are left out.
    dm->CriarTabelaFuncionalidade();
    dm->CriarTabelaFuncionalidade();

    // Creating the table must not leave a transaction open on the connection.
    EXPECT_FALSE(conexao.EmTransacao());
    const auto contar = [this](const char* sql) {
        return Valor(QString::fromLatin1(sql)).toInt();
    };
    EXPECT_EQ(contar("SELECT COUNT(*) FROM #TbFuncionalidade"), 37);
    EXPECT_EQ(contar("SELECT COUNT(DISTINCT IdFuncionalidade) FROM #TbFuncionalidade"), 37);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM #TbFuncionalidade WHERE IdFuncionalidade = 0"), 0);
    const auto nome = [this](int id) {
        return Valor(QStringLiteral("SELECT NomeFuncionalidade FROM #TbFuncionalidade "
                                    "WHERE IdFuncionalidade = :Id"),
            { { QStringLiteral("Id"), id } })
            .toString();
    };
    EXPECT_EQ(nome(45), QStringLiteral("Teste / D'Ávila "));
    EXPECT_EQ(nome(29), QStringLiteral("Movimentação / Entrega de produto "));
    EXPECT_EQ(nome(6), QStringLiteral("Utilitários / Controle de acesso / Funcionalidades"));
}

// Each test runs once per database engine, and NomeMotor gives the engine's name for the test
// names.
INSTANTIATE_TEST_SUITE_P(Motores, ControleAcessoTest, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
    [](const ::testing::TestParamInfo<Motor>& info) { return NomeMotor(info.param); });

} // namespace
