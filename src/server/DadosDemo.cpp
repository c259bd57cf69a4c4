/*
 * Seeds a demonstration school into an empty or partly filled database, and can also append large
 * numbers of generated clients. Semear runs in one transaction: first registrations (canteens,
 * groups, users, counters), then products, clients and past sales, and last the release notes; the
 * canteen and user keys collected by the first step are handed to the later ones. Every seeding
 * write goes through Semeador, which looks a row up by its natural key and inserts it with MAX + 1
 * as key only when it is missing, so a second run adds nothing already present. GerarClientes
 * skips that lookup and writes multi-row INSERT statements through InsercaoEmLote.
 */
#include "server/DadosDemo.h"

#include "data/CatalogoFuncionalidades.h"
#include "data/TTransacao.h"
#include "data/T_DmModeloConexao.h"
#include "server/EsquemaBanco.h"
#include "server/GeradorClientesDemo.h"
#include "util/Excecoes.h"
#include "util/HashSenha.h"
#include "util/Money.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QPair>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTime>
#include <QVariant>

namespace {

using Valores = QList<QPair<QString, QVariant>>;

// Parses decimal text such as "18.90" through Money and returns the variant to bind. The parsed
// result is unwrapped with value(), so the text must parse.
QVariant Dinheiro(const char* valor)
{
    return Money::DeTextoSql(QString::fromLatin1(valor)).value().ParaVariant();
}

QVariant TextoOuNulo(const char* texto)
{
    // A null pointer becomes a null QVariant typed as QString, so the bound parameter still
    // carries the string type.
    return texto ? QVariant(QString::fromUtf8(texto)) : QVariant(QMetaType::fromType<QString>());
}

/// A row looked up by its natural key: its key, and whether this run inserted it.
struct TLinha
{
    // The key as read back by Buscar, or the integer key that Garantir has just inserted.
    QVariant Id;
    // True only when Garantir inserted the row in this run. Callers use it to write a row's links
    // once and to leave existing rows' links alone.
    bool Nova = false;
};

/// Inserts rows that are missing, through the client's connection (and so its dialect):
/// plain statements with parameters named after the columns. Table and column names come
/// from this file only; every value is a bound parameter.
class Semeador
{
public:
    // Keeps a reference to the connection, which must outlive the Semeador.
    explicit Semeador(T_DmModeloConexao& conexao) : m_conexao(conexao) { }

    // Counts every Inserir call, link rows included. DadosDemo::Semear returns this count.
    int Inseridas() const { return m_inseridas; }

    int Contar(const QString& tabela)
    {
        // Counts the rows of a whole table. In this file only SemearConsumos uses it, to see
        // whether sales already exist.
        return Valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela), {}).toInt();
    }

    /// The key column of the row whose columns hold the given values; null when none.
    QVariant Buscar(const QString& tabela, const QString& colunaId, const Valores& chave)
    {
        // Each pair becomes "coluna = :coluna", joined with AND, and the same pairs bind the
        // values by name. Example: { NomeCantina, name } gives SELECT IdCantina FROM TbCantina
        // WHERE NomeCantina = :NomeCantina. The chave list must hold at least one pair, because
        // the WHERE clause is built from it alone.
        QStringList condicoes;
        for (const auto& [coluna, valor] : chave)
            condicoes << coluna + QStringLiteral(" = :") + coluna;
        return Valor(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                         .arg(colunaId, tabela, condicoes.join(QStringLiteral(" AND "))),
            chave);
    }

    /// Next key of a table whose keys the client supplies (the demo inserts explicit keys
    /// everywhere, so that one row can name another before reading anything back).
    int ProximoId(const QString& tabela, const QString& colunaId)
    {
        // MAX of an empty table reads back as null, so the first key is 0 + 1 = 1. With the
        // largest key at 12, the next is 13. Because each Inserir raises the MAX, calling this
        // once per row gives consecutive keys.
        const QVariant maior = Valor(QStringLiteral("SELECT MAX(%1) FROM %2").arg(colunaId, tabela), {});
        return (maior.isNull() ? 0 : maior.toInt()) + 1;
    }

    void Inserir(const QString& tabela, const Valores& valores)
    {
        // Columns and placeholders are built in the same order from one list, so each :name sits
        // in the position of its column.
        QStringList colunas;
        QStringList parametros;
        for (const auto& [coluna, valor] : valores) {
            colunas << coluna;
            parametros << QLatin1Char(':') + coluna;
        }
        Executar(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(tabela, colunas.join(QStringLiteral(", ")), parametros.join(QStringLiteral(", "))),
            valores)
            .finish();
        ++m_inseridas;
    }

    /// The row with this natural key, inserted with the next key and the other values when
    /// it is missing.
    TLinha Garantir(
        const QString& tabela, const QString& colunaId, const Valores& chave, const Valores& demais = {})
    {
        // Example on an empty TbCantina: Buscar gives null, ProximoId gives 1, and the row is
        // inserted as key 1 with Nova true. On the next run Buscar finds key 1 and nothing is
        // inserted.
        const QVariant id = Buscar(tabela, colunaId, chave);
        if (!id.isNull())
            return { id, false };
        const int novo = ProximoId(tabela, colunaId);
        // The key column goes first, then the natural-key columns, then the remaining values, all
        // in one INSERT.
        Inserir(tabela, Valores { { colunaId, novo } } + chave + demais);
        return { novo, true };
    }

    /// A row of a table keyed by the given columns (links, rights, stock), when missing.
    void GarantirLigacao(const QString& tabela, const Valores& chave, const Valores& demais = {})
    {
        // Passing COUNT(*) as the key column turns Buscar into a count of matching rows. Any count
        // above zero skips the insert, so existing rows keep their other values.
        if (Buscar(tabela, QStringLiteral("COUNT(*)"), chave).toInt() == 0)
            Inserir(tabela, chave + demais);
    }

private:
    QSqlQuery& Executar(const QString& sql, const Valores& valores)
    {
        // The connection asks for each placeholder by name, and the lambda answers from this map;
        // a name missing from the map yields an invalid QVariant. If a column appears twice in
        // valores, QHash::insert keeps the later value.
        QHash<QString, QVariant> porNome;
        for (const auto& [coluna, valor] : valores)
            porNome.insert(coluna, valor);
        return m_conexao.Executar(sql, [&porNome](const QString& nome) { return porNome.value(nome); });
    }

    QVariant Valor(const QString& sql, const Valores& valores)
    {
        QSqlQuery& q = Executar(sql, valores);
        // No row gives an invalid QVariant. Buscar's callers read that as "missing", and Contar
        // reads it as 0.
        const QVariant valor = q.next() ? q.value(0) : QVariant();
        // finish releases the result set before the next statement runs on the same connection.
        q.finish();
        return valor;
    }

    // A reference, not owned; all statements of one seeding run share this connection.
    T_DmModeloConexao& m_conexao;
    int m_inseridas = 0;
};

// ------------------------------------------------------------------------------ the data

const char* const CantinaCentral = "Cantina Central";
// Canteen names are the natural key of TbCantina. Every other demo table refers to a canteen
// through the key looked up by these names.
const char* const CantinaGinasio = "Cantina do Ginásio";

struct TDireito
{
    // A functionality id from the catalogue, stored in TbFuncionalidadeGrupo together with the
    // access type.
    int IdFuncionalidade;
    int TipoAcesso;
};

struct TGrupoDemo
{
    const char* Nome;
    QList<TDireito> Direitos;
};

QList<TDireito> TodosCom(int tipoAcesso, const QSet<int>& excecoes = {}, int tipoExcecoes = 0)
{
    QList<TDireito> l;
    for (const TItemCatalogo& item : CatalogoFuncionalidades())
        l.append(
            { item.IdFuncionalidade, excecoes.contains(item.IdFuncionalidade) ? tipoExcecoes : tipoAcesso });
    return l;
}

QList<TGrupoDemo> Grupos()
{
    // Cashiers get only the twenty ids listed below, ten with type 2 and ten with type 1, rather
    // than the whole catalogue.
    QList<TDireito> operadores;
    for (int id : { 16, 20, 23, 29, 31, 32, 33, 36, 37, 7 })
        operadores.append({ id, 2 });
    for (int id : { 17, 15, 18, 39, 22, 28, 13, 14, 21, 2 })
        operadores.append({ id, 1 });
    // Group names must match the Grupo field of each demo user, because SemearCadastros links
    // users to groups by name.
    return {
        { "Administradores", TodosCom(2) },
        { "Operadores de caixa", operadores },
        // Supervisors run the canteens but only read access control, backup, global
        // parameters and the imports.
        { "Supervisores", TodosCom(2, { 1, 6, 8, 11, 34, 35 }, 1) },
    };
}

struct TUsuarioDemo
{
    // The login is both the natural key of TbUsuario and the demo password. Counters and sales
    // look users up by it.
    const char* Login;
    const char* Nome;
    const char* Grupo;
    // Each entry must be one of the two canteen constants, so that the lookup by name finds a key.
    QList<const char*> Cantinas;
};

const QList<TUsuarioDemo>& Usuarios()
{
    // Static, so the list is built once and the returned reference stays valid for every caller,
    // including Credenciais.
    static const QList<TUsuarioDemo> usuarios = {
        { "admin", "Administrador do sistema", "Administradores", { CantinaCentral, CantinaGinasio } },
        { "operador", "Paulo Henrique Souza", "Operadores de caixa", { CantinaCentral } },
        { "supervisor", "Cláudia Regina Martins", "Supervisores", { CantinaCentral, CantinaGinasio } },
        // The support login, which is also the report administrator (designs and imports reports).
        { "zelador", "Administrador de relatórios", "Administradores", { CantinaCentral, CantinaGinasio } },
    };
    return usuarios;
}

struct TCaixaDemo
{
    const char* Nome;
    const char* Cantina;
    QList<const char*> Usuarios;
};

const QList<TCaixaDemo>& Caixas()
{
    // Every login listed for a counter must belong to a demo user, since SemearCadastros resolves
    // it through the users hash.
    static const QList<TCaixaDemo> caixas = {
        { "Caixa 1", CantinaCentral, { "operador", "supervisor" } },
        { "Caixa 2", CantinaCentral, { "supervisor" } },
        { "Caixa Ginásio", CantinaGinasio, { "supervisor" } },
        { "Caixa Ginásio 2", CantinaGinasio, { "admin", "supervisor" } },
    };
    return caixas;
}

struct TEstoqueDemo
{
    // Quantity and minimum are decimal text, parsed by Dinheiro when the stock row is written.
    const char* Quantidade;
    const char* Minimo;
};

struct TItemReceita
{
    // Must name a product that appears earlier in Produtos.
    const char* CodigoIngrediente;
    const char* Quantidade;
};

struct TProdutoDemo
{
    const char* Codigo;
    const char* Nome;
    const char* Tipo;
    const char* Preco; ///< null: ingredients are not sold
    const char* Unidade;
    const char* Grupo;
    // Stored as StProdutoRefeicao, 1 or 0.
    bool Refeicao;
    // Stock per canteen, written only when the product row is new, so later runs never reset
    // stock.
    TEstoqueDemo EstoqueCentral;
    TEstoqueDemo EstoqueGinasio;
    const char* Preparo;
    QList<TItemReceita> Receita;
    // False only for code 212. It is stored as StAtivo 0, and SemearConsumos leaves the product
    // out.
    bool Ativo = true;
};

const QList<TProdutoDemo>& Produtos()
{
    // Codes are the natural key of TbProduto. A later run matches on them and leaves name, price
    // and other fields of an existing product as they are.
    static const QList<TProdutoDemo> produtos = {
        { "101", "Pão francês", "ING", nullptr, "Unidade", "Ingredientes", false, { "80", "20" },
            { "30", "10" }, nullptr, {} },
        { "102", "Queijo muçarela", "ING", nullptr, "Quilograma", "Ingredientes", false, { "5", "1" },
            { "2", "0.5" }, nullptr, {} },
        { "103", "Presunto cozido", "ING", nullptr, "Quilograma", "Ingredientes", false, { "4", "1" },
            { "2", "0.5" }, nullptr, {} },
        { "104", "Arroz branco", "ING", nullptr, "Quilograma", "Ingredientes", false, { "25", "5" },
            { "0", "0" }, nullptr, {} },
        { "105", "Feijão carioca", "ING", nullptr, "Quilograma", "Ingredientes", false, { "15", "5" },
            { "0", "0" }, nullptr, {} },
        { "106", "Peito de frango", "ING", nullptr, "Quilograma", "Ingredientes", false, { "12", "4" },
            { "0", "0" }, nullptr, {} },
        { "107", "Tomate", "ING", nullptr, "Quilograma", "Ingredientes", false, { "10", "3" }, { "0", "0" },
            nullptr, {} },
        { "108", "Cebola", "ING", nullptr, "Quilograma", "Ingredientes", false, { "6", "2" }, { "0", "0" },
            nullptr, {} },
        { "109", "Carne moída", "ING", nullptr, "Quilograma", "Ingredientes", false, { "8", "3" },
            { "0", "0" }, nullptr, {} },
        { "110", "Macarrão espaguete", "ING", nullptr, "Quilograma", "Ingredientes", false, { "10", "3" },
            { "0", "0" }, nullptr, {} },
        { "111", "Alface", "ING", nullptr, "Unidade", "Ingredientes", false, { "12", "4" }, { "0", "0" },
            nullptr, {} },
        { "112", "Leite integral", "ING", nullptr, "Litro", "Ingredientes", false, { "24", "6" },
            { "12", "4" }, nullptr, {} },
        { "113", "Banana prata", "ING", nullptr, "Quilograma", "Ingredientes", false, { "8", "2" },
            { "4", "1" }, nullptr, {} },
        { "114", "Açúcar refinado", "ING", nullptr, "Quilograma", "Ingredientes", false, { "10", "2" },
            { "5", "1" }, nullptr, {} },
        { "115", "Óleo de soja", "ING", nullptr, "Litro", "Ingredientes", false, { "9", "3" }, { "0", "0" },
            nullptr, {} },
        { "116", "Pão de hambúrguer", "ING", nullptr, "Unidade", "Ingredientes", false, { "60", "20" },
            { "30", "10" }, nullptr, {} },
        // Prepared in the kitchen and used in other recipes.
        { "150", "Molho de tomate caseiro", "PRE", nullptr, "Quilograma", "Ingredientes", false, { "0", "0" },
            { "0", "0" }, "Refogar a cebola no óleo, juntar o tomate picado e cozinhar por 30 minutos.",
            { { "107", "1.2" }, { "108", "0.2" }, { "115", "0.05" } } },
        { "151", "Hambúrguer de carne", "PRE", nullptr, "Unidade", "Ingredientes", false, { "0", "0" },
            { "0", "0" }, "Temperar a carne, moldar discos de 120 g e grelhar.",
            { { "109", "0.12" }, { "108", "0.01" } } },
        { "201", "Refrigerante lata 350 ml", "FIN", "5.00", "Lata", "Bebidas", false, { "120", "24" },
            { "48", "12" }, nullptr, {} },
        { "202", "Suco de uva 200 ml", "FIN", "3.50", "Caixinha", "Bebidas", false, { "90", "24" },
            { "36", "12" }, nullptr, {} },
        // Below its minimum in the gym's canteen: the counter warns when it is sold there.
        { "203", "Água mineral 500 ml", "FIN", "2.50", "Garrafa", "Bebidas", false, { "100", "30" },
            { "4", "10" }, nullptr, {} },
        { "204", "Chocolate ao leite 25 g", "FIN", "3.00", "Unidade", "Doces", false, { "60", "15" },
            { "20", "5" }, nullptr, {} },
        { "205", "Barra de cereal", "FIN", "2.75", "Unidade", "Doces", false, { "50", "10" }, { "25", "5" },
            nullptr, {} },
        { "206", "Biscoito recheado 100 g", "FIN", "3.25", "Pacote", "Lanches", false, { "40", "10" },
            { "15", "5" }, nullptr, {} },
        { "207", "Pão de queijo", "FIN", "2.00", "Unidade", "Lanches", false, { "150", "40" }, { "60", "20" },
            nullptr, {} },
        { "208", "Iogurte de morango 170 g", "FIN", "4.50", "Pote", "Laticínios", false, { "40", "12" },
            { "15", "6" }, nullptr, {} },
        { "209", "Achocolatado 200 ml", "FIN", "3.75", "Caixinha", "Bebidas", false, { "80", "24" },
            { "30", "12" }, nullptr, {} },
        { "210", "Maçã", "FIN", "2.00", "Unidade", "Frutas", false, { "60", "20" }, { "20", "10" }, nullptr,
            {} },
        { "211", "Salgadinho de milho 45 g", "FIN", "4.00", "Pacote", "Lanches", false, { "50", "15" },
            { "25", "10" }, nullptr, {} },
        // No longer sold: the searches for sale leave it out.
        { "212", "Refrigerante 600 ml", "FIN", "7.00", "Garrafa", "Bebidas", false, { "0", "0" },
            { "0", "0" }, nullptr, {}, false },
        { "301", "Misto quente", "PRE", "6.50", "Unidade", "Lanches", false, { "0", "0" }, { "0", "0" },
            "Abrir o pão, rechear com o queijo e o presunto e levar à chapa até dourar.",
            { { "101", "1" }, { "102", "0.03" }, { "103", "0.03" } } },
        { "302", "Prato do dia", "PRE", "18.90", "Prato", "Refeições", true, { "0", "0" }, { "0", "0" },
            "Servir o arroz e o feijão com o peito de frango grelhado.",
            { { "104", "0.15" }, { "105", "0.1" }, { "106", "0.12" } } },
        { "303", "Macarrão à bolonhesa", "PRE", "19.90", "Prato", "Refeições", true, { "0", "0" },
            { "0", "0" }, "Cozinhar o macarrão, refogar a carne e juntar o molho de tomate caseiro.",
            { { "110", "0.12" }, { "109", "0.1" }, { "150", "0.15" } } },
        { "304", "Hambúrguer no pão", "PRE", "12.00", "Unidade", "Lanches", false, { "0", "0" }, { "0", "0" },
            "Montar o pão com o hambúrguer grelhado, o queijo e a alface.",
            { { "116", "1" }, { "151", "1" }, { "102", "0.02" }, { "111", "0.05" } } },
        { "305", "Vitamina de banana", "PRE", "7.50", "Copo", "Bebidas", false, { "0", "0" }, { "0", "0" },
            "Bater no liquidificador o leite, a banana e o açúcar; servir gelada.",
            { { "112", "0.3" }, { "113", "0.15" }, { "114", "0.02" } } },
        { "306", "Salada verde", "PRE", "9.00", "Prato", "Refeições", false, { "0", "0" }, { "0", "0" },
            "Lavar as folhas, cortar o tomate e temperar na hora de servir.",
            { { "111", "0.3" }, { "107", "0.1" } } },
    };
    return produtos;
}

struct TFornecedorDemo
{
    const char* Nome;
    const char* Logradouro;
    const char* Numero;
    const char* Bairro;
    const char* Cidade;
    const char* Estado;
    const char* Cep;
    const char* Telefone;
};

const QList<TFornecedorDemo>& Fornecedores()
{
    // Both suppliers are matched by name alone; the address fields are written only when the
    // supplier is inserted.
    static const QList<TFornecedorDemo> fornecedores = {
        { "Distribuidora Bom Sabor Ltda.", "Rua das Indústrias", "1200", "Distrito Industrial", "Campinas",
            "SP", "13054-750", "(19) 3234-5678" },
        { "Laticínios Serra Verde", "Estrada Municipal AMP-030", "km 4", "Zona Rural", "Amparo", "SP",
            "13900-000", "(19) 3808-1122" },
    };
    return fornecedores;
}

struct TClienteDemo
{
    // The permanent card number is the natural key by which SemearClientes and SemearConsumos find
    // a fixed client.
    int Cartao;
    const char* Nome;
    const char* Login; ///< enrolment number
    const char* Sexo;
    QDate Nascimento;
    // Chooses which of the two client types created in SemearClientes the client gets.
    bool Funcionario;
    const char* Curso; ///< grouping fields 1..3; staff: "Funcionários" and their sector
    const char* Ano;
    const char* Turma;
    // Decimal text written straight into the account's SaldoAtual; two staff entries are negative.
    const char* Saldo;
    // Null leaves the client without a limit of its own, and a typed null is bound.
    const char* LimiteIndividual;
    const char* Observacoes;
};

const QList<TClienteDemo>& Clientes()
{
    // Locals read only while the static list below is built on the first call.
    const char* const fund = "Ensino Fundamental II";
    const char* const medio = "Ensino Médio";
    const char* const func = "Funcionários";
    // Twenty fixed clients on cards 1001 to 1020; the generated part starts at 1021, right after
    // them.
    static const QList<TClienteDemo> clientes = {
        { 1001, "Ana Beatriz Oliveira", "240101", "F", { 2012, 3, 14 }, false, fund, "6º ano", "A", "45.00",
            nullptr, nullptr },
        { 1002, "Lucas Gabriel Santos", "240102", "M", { 2012, 7, 2 }, false, fund, "6º ano", "A", "12.50",
            nullptr, "Alergia a amendoim." },
        { 1003, "Maria Eduarda Costa", "240103", "F", { 2011, 11, 21 }, false, fund, "7º ano", "B", "80.00",
            nullptr, nullptr },
        { 1004, "Pedro Henrique Almeida", "240104", "M", { 2011, 5, 9 }, false, fund, "7º ano", "B", "0.00",
            "15.00", "Limite diário definido pelos pais." },
        { 1005, "Júlia Fernandes Rocha", "240105", "F", { 2010, 9, 30 }, false, fund, "8º ano", "A", "23.75",
            nullptr, nullptr },
        { 1006, "Gustavo Lima Pereira", "240106", "M", { 2010, 1, 17 }, false, fund, "8º ano", "A", "5.20",
            nullptr, nullptr },
        { 1007, "Larissa Carvalho Gomes", "240107", "F", { 2009, 4, 25 }, false, fund, "9º ano", "C",
            "150.00", nullptr, nullptr },
        { 1008, "Matheus Ribeiro Araújo", "240108", "M", { 2009, 12, 3 }, false, fund, "9º ano", "C", "31.40",
            nullptr, nullptr },
        { 1009, "Beatriz Nascimento Silva", "240109", "F", { 2008, 6, 11 }, false, medio, "1ª série", "A",
            "60.00", nullptr, nullptr },
        { 1010, "Rafael Souza Barbosa", "240110", "M", { 2008, 2, 28 }, false, medio, "1ª série", "A",
            "18.00", nullptr, nullptr },
        { 1011, "Camila Martins Ferreira", "240111", "F", { 2007, 8, 19 }, false, medio, "2ª série", "B",
            "9.90", nullptr, "Intolerância à lactose." },
        { 1012, "Felipe Azevedo Cardoso", "240112", "M", { 2007, 10, 7 }, false, medio, "2ª série", "B",
            "72.30", nullptr, nullptr },
        { 1013, "Isabela Teixeira Moura", "240113", "F", { 2006, 12, 15 }, false, medio, "3ª série", "A",
            "40.00", nullptr, nullptr },
        { 1014, "Vinícius Castro Mendes", "240114", "M", { 2006, 3, 22 }, false, medio, "3ª série", "A",
            "2.60", nullptr, nullptr },
        { 1015, "Letícia Duarte Ramos", "240115", "F", { 2006, 7, 1 }, false, medio, "3ª série", "A",
            "100.00", nullptr, nullptr },
        { 1016, "Roberto Carlos Vieira", "900101", "M", { 1978, 5, 13 }, true, func, "Secretaria", nullptr,
            "-8.40", nullptr, nullptr },
        { 1017, "Sandra Aparecida Lopes", "900102", "F", { 1982, 9, 8 }, true, func, "Coordenação pedagógica",
            nullptr, "55.00", nullptr, nullptr },
        { 1018, "Marcos Antônio Freitas", "900103", "M", { 1975, 11, 30 }, true, func, "Manutenção", nullptr,
            "0.00", nullptr, nullptr },
        { 1019, "Patrícia Gonçalves Dias", "900104", "F", { 1986, 2, 19 }, true, func, "Biblioteca", nullptr,
            "20.00", nullptr, nullptr },
        { 1020, "José Ricardo Monteiro", "900105", "M", { 1969, 8, 4 }, true, func, "Portaria", nullptr,
            "-15.00", nullptr, nullptr },
    };
    return clientes;
}

// Staff e-mail: first and last name, without accents, at the school's domain.
QString EmailFuncionario(const QString& nome)
{
    // Only the first and last words are used, so middle names drop out; a one-word name appears on
    // both sides of the dot.
    const QStringList partes = nome.split(QLatin1Char(' '));
    QString local = (partes.first() + QLatin1Char('.') + partes.last()).toLower();
    local = local.normalized(QString::NormalizationForm_D);
    // After the decomposition, accents are separate combining characters, and removing everything
    // outside a–z and the dot keeps only the base letters. Example: "João Araújo" is lowered to
    // "joão.araújo" and ends as "joao.araujo".
    local.remove(QRegularExpression(QStringLiteral("[^a-z.]")));
    return local + QStringLiteral("@escolademo.edu.br");
}

// ------------------------------------------------------------------------------ seeding

QString S(const char* texto)
{
    // Converts the UTF-8 literals of the demo data.
    return QString::fromUtf8(texto);
}

// Fills the two hashes, keyed by canteen name and by login, for the later steps. The order inside
// is fixed: users link to groups and canteens, and counters link to canteens and users, so these
// must exist first.
void SemearCadastros(Semeador& s, QHash<QString, TLinha>& cantinas, QHash<QString, TLinha>& usuarios)
{
    for (const char* nome : { CantinaCentral, CantinaGinasio })
        cantinas.insert(S(nome),
            s.Garantir(QStringLiteral("TbCantina"), QStringLiteral("IdCantina"),
                { { QStringLiteral("NomeCantina"), S(nome) } }, { { QStringLiteral("StAtivo"), 1 } }));

    // Group keys by name, used for the user links below.
    QHash<QString, QVariant> grupos;
    for (const TGrupoDemo& g : Grupos()) {
        const TLinha grupo = s.Garantir(QStringLiteral("TbGrupo"), QStringLiteral("IdGrupo"),
            { { QStringLiteral("NomeGrupo"), S(g.Nome) } });
        grupos.insert(S(g.Nome), grupo.Id);
        if (!grupo.Nova)
            continue; // a group that was already there keeps the rights it has
        for (const TDireito& d : g.Direitos)
            s.GarantirLigacao(QStringLiteral("TbFuncionalidadeGrupo"),
                { { QStringLiteral("IdGrupo"), grupo.Id },
                    { QStringLiteral("IdFuncionalidade"), d.IdFuncionalidade } },
                { { QStringLiteral("TipoAcesso"), d.TipoAcesso } });
    }

    for (const TUsuarioDemo& u : Usuarios()) {
        const QString login = S(u.Login);
        // The demo password is the login; an existing user keeps the password it has.
        const TLinha usuario = s.Garantir(QStringLiteral("TbUsuario"), QStringLiteral("IdUsuario"),
            { { QStringLiteral("Login"), login } },
            { { QStringLiteral("Senha"), HashSenha::Gerar(login) },
                { QStringLiteral("NomeUsuario"), S(u.Nome) }, { QStringLiteral("TempoProtecaoTela"), 5 },
                { QStringLiteral("StAtivo"), 1 } });
        // Recorded even for an existing user, so the counter and sales steps can still find its
        // key.
        usuarios.insert(login, usuario);
        // An existing user keeps the group and canteen links it has, just as it keeps its
        // password.
        if (!usuario.Nova)
            continue;
        s.GarantirLigacao(QStringLiteral("TbUsuarioGrupo"),
            { { QStringLiteral("IdUsuario"), usuario.Id },
                { QStringLiteral("IdGrupo"), grupos.value(S(u.Grupo)) } });
        for (const char* cantina : u.Cantinas)
            s.GarantirLigacao(QStringLiteral("TbUsuarioCantina"),
                { { QStringLiteral("IdUsuario"), usuario.Id },
                    { QStringLiteral("IdCantina"), cantinas.value(S(cantina)).Id } });
    }

    for (const TCaixaDemo& c : Caixas()) {
        // A counter is identified by canteen and name together, so the same name in two canteens
        // gives two rows.
        const TLinha caixa = s.Garantir(QStringLiteral("TbCaixa"), QStringLiteral("IdCaixa"),
            { { QStringLiteral("IdCantina"), cantinas.value(S(c.Cantina)).Id },
                { QStringLiteral("NomeCaixa"), S(c.Nome) } },
            { { QStringLiteral("StAtivo"), 1 } });
        if (!caixa.Nova)
            continue;
        for (const char* login : c.Usuarios)
            s.GarantirLigacao(QStringLiteral("TbCaixaUsuario"),
                { { QStringLiteral("IdCaixa"), caixa.Id },
                    { QStringLiteral("IdUsuario"), usuarios.value(S(login)).Id } });
    }

    // Adjustment types are matched by description and receive generated keys.
    for (const char* tipo :
        { "Perda ou quebra", "Produto vencido", "Acerto de inventário", "Consumo interno" })
        s.Garantir(QStringLiteral("TbTipoAjusteEstoque"), QStringLiteral("IdTipoAjusteEstoque"),
            { { QStringLiteral("Descricao"), S(tipo) } });

    // Money and cheques come with the schema; the cards a school usually takes besides.
    const struct
    {
        const char* Codigo;
        const char* Nome;
    } cartoes[] = { { "CDB", "Cartão de débito" }, { "CCR", "Cartão de crédito" } };
    // These rows are keyed by a code rather than a generated number, so GarantirLigacao is used; a
    // code already present keeps its name and state.
    for (const auto& t : cartoes)
        s.GarantirLigacao(QStringLiteral("TbCaixaTipoRecebimento"),
            { { QStringLiteral("CdTipoRecebimento"), S(t.Codigo) } },
            { { QStringLiteral("NomeTipoRecebimento"), S(t.Nome) }, { QStringLiteral("StAtivo"), 1 } });

    for (const TFornecedorDemo& f : Fornecedores())
        s.Garantir(QStringLiteral("TbFornecedor"), QStringLiteral("IdFornecedor"),
            { { QStringLiteral("NomeFornecedor"), S(f.Nome) } },
            { { QStringLiteral("Logradouro"), S(f.Logradouro) }, { QStringLiteral("Numero"), S(f.Numero) },
                { QStringLiteral("Bairro"), S(f.Bairro) }, { QStringLiteral("Cidade"), S(f.Cidade) },
                { QStringLiteral("Estado"), S(f.Estado) }, { QStringLiteral("CEP"), S(f.Cep) },
                { QStringLiteral("Telefone"), S(f.Telefone) } });
}

// Creates product groups on first use, then products by code. Stock per canteen and recipe lines
// are written only for products that this run inserted.
void SemearProdutos(Semeador& s, const QHash<QString, TLinha>& cantinas)
{
    // Group keys by name, so that each group is ensured only once per run.
    QHash<QString, QVariant> grupos;
    QHash<QString, TLinha> produtos;
    for (const TProdutoDemo& p : Produtos()) {
        const QString nomeGrupo = S(p.Grupo);
        if (!grupos.contains(nomeGrupo))
            grupos.insert(nomeGrupo,
                s.Garantir(QStringLiteral("TbProdutoGrupo"), QStringLiteral("IdProdutoGrupo"),
                     { { QStringLiteral("NomeProdutoGrupo"), nomeGrupo } })
                    .Id);
        const TLinha produto = s.Garantir(QStringLiteral("TbProduto"), QStringLiteral("IdProduto"),
            { { QStringLiteral("CodigoProduto"), S(p.Codigo) } },
            { { QStringLiteral("NomeProduto"), S(p.Nome) }, { QStringLiteral("TipoProduto"), S(p.Tipo) },
                { QStringLiteral("ValorPrecoVenda"),
                    p.Preco ? Dinheiro(p.Preco) : QVariant(QMetaType::fromType<QString>()) },
                { QStringLiteral("DescricaoUnidade"), S(p.Unidade) },
                { QStringLiteral("DescricaoPreparoReceita"), TextoOuNulo(p.Preparo) },
                { QStringLiteral("StAtivo"), p.Ativo ? 1 : 0 },
                { QStringLiteral("StProdutoRefeicao"), p.Refeicao ? 1 : 0 },
                { QStringLiteral("IdProdutoGrupo"), grupos.value(nomeGrupo) } });
        // Recorded whether the product is new or not, so later recipes can name it as an
        // ingredient.
        produtos.insert(S(p.Codigo), produto);
        if (!produto.Nova)
            continue;
        const QList<QPair<const char*, TEstoqueDemo>> estoques
            = { { CantinaCentral, p.EstoqueCentral }, { CantinaGinasio, p.EstoqueGinasio } };
        for (const auto& [cantina, estoque] : estoques)
            s.GarantirLigacao(QStringLiteral("TbProdutoEstoque"),
                { { QStringLiteral("IdProduto"), produto.Id },
                    { QStringLiteral("IdCantina"), cantinas.value(S(cantina)).Id } },
                { { QStringLiteral("QtdeEstoqueMinimo"), Dinheiro(estoque.Minimo) },
                    { QStringLiteral("QtdeEstoque"), Dinheiro(estoque.Quantidade) } });
        // Ingredients come first in the list, so they exist by now.
        for (const TItemReceita& item : p.Receita)
            s.GarantirLigacao(QStringLiteral("TbProdutoReceita"),
                { { QStringLiteral("IdProdutoPreparado"), produto.Id },
                    { QStringLiteral("IdProduto"), produtos.value(S(item.CodigoIngrediente)).Id } },
                { { QStringLiteral("QtdeUtilizada"), Dinheiro(item.Quantidade) } });
    }
}

using TTipos = QHash<GeradorClientesDemo::TTipo, QVariant>;

// A client type by its name (created when missing); a limit of zero means no limit.
QVariant GarantirTipo(Semeador& s, const QString& nome, int permiteNegativo, const char* limite)
{
    // The type is looked up by name. Permission for a negative balance and the daily limit are set
    // only when the type is created, so a later run never changes them.
    return s
        .Garantir(QStringLiteral("TbClienteTipo"), QStringLiteral("IdClienteTipo"),
            { { QStringLiteral("NomeClienteTipo"), nome } },
            { { QStringLiteral("StPermiteSaldoNegativo"), permiteNegativo },
                { QStringLiteral("ValorMaximoConsumoDiario"), Dinheiro(limite) } })
        .Id;
}

// Every client type of the demo; the two of the fixed clients come first.
TTipos TiposClientes(Semeador& s, const QVariant& aluno, const QVariant& funcionario)
{
    using T = GeradorClientesDemo::TTipo;
    // The two types passed in are reused without another lookup. The other two are ensured under
    // the names that GeradorClientesDemo::NomeTipo gives them.
    TTipos tipos { { T::Aluno, aluno }, { T::Funcionario, funcionario } };
    const struct
    {
        T Tipo;
        int PermiteNegativo;
        const char* Limite;
    } outros[] = { { T::AlunoIntegral, 0, "45.00" }, { T::Professor, 1, "0.00" } };
    for (const auto& o : outros)
        tipos.insert(
            o.Tipo, GarantirTipo(s, GeradorClientesDemo::NomeTipo(o.Tipo), o.PermiteNegativo, o.Limite));
    return tipos;
}

// Permanent cards of the generated part of the demo school.
constexpr int PrimeiroCartaoGerado = 1021;
// Together with the first card number this covers cards 1021 to 1300.
constexpr int ClientesGerados = 280;
// Rotating cards lent to generated students, and a visitor's card holding money.
constexpr int PrimeiroCartaoRotativoVinculado = 6;
// At most fifteen rotating cards, 6 to 20, are lent to generated students.
constexpr int UltimoCartaoRotativoVinculado = 20;
constexpr int CartaoRotativoVisitante = 30;

void SemearClientesGerados(Semeador& s, const TTipos& tipos)
{
    GeradorClientesDemo gerador(20260213);
    // The next rotating card to lend. It only grows, so no card is lent twice.
    int rotativo = PrimeiroCartaoRotativoVinculado;
    for (int i = 0; i < ClientesGerados; ++i) {
        const int cartao = PrimeiroCartaoGerado + i;
        // Drawn even for a client that exists, so every run sees the same sequence.
        const GeradorClientesDemo::TCliente c = gerador.Proximo(cartao);
        // Every third client (i = 0, 3, 6, …) gets a photo.
        const bool comFoto = i % 3 == 0;
        const QByteArray foto = comFoto ? gerador.Foto() : QByteArray();
        // For an existing card the draws above still happen, but the inserts are skipped and the
        // rotating-card counter does not advance.
        if (!s.Buscar(QStringLiteral("TbCliente"), QStringLiteral("IdCliente"),
                  { { QStringLiteral("NumeroCartaoPermanente"), cartao } })
                 .isNull())
            continue;
        // Keys are read again for each client, one above the current largest, since every Inserir
        // raises the MAX.
        const int idCliente = s.ProximoId(QStringLiteral("TbCliente"), QStringLiteral("IdCliente"));
        const int chave
            = s.ProximoId(QStringLiteral("TbClienteNaoIntegrado"), QStringLiteral("ChaveCliente"));
        // TbCliente stores ChaveCliente as the text "R" plus the integer key of the
        // TbClienteNaoIntegrado row written next. Key 7 is stored as "R7".
        s.Inserir(QStringLiteral("TbCliente"),
            { { QStringLiteral("IdCliente"), idCliente },
                { QStringLiteral("ChaveCliente"), QStringLiteral("R%1").arg(chave) },
                { QStringLiteral("IdClienteTipo"), tipos.value(c.Tipo) },
                { QStringLiteral("NumeroCartaoPermanente"), cartao },
                { QStringLiteral("CampoAgrupamento1"), c.Curso },
                { QStringLiteral("CampoAgrupamento2"), c.Ano },
                { QStringLiteral("CampoAgrupamento3"),
                    c.Turma.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(c.Turma) } });
        s.Inserir(QStringLiteral("TbClienteNaoIntegrado"),
            { { QStringLiteral("ChaveCliente"), chave }, { QStringLiteral("IdCliente"), idCliente },
                { QStringLiteral("NomeCliente"), c.Nome }, { QStringLiteral("Login"), c.Login },
                { QStringLiteral("Sexo"), c.Sexo }, { QStringLiteral("DataNascimento"), c.Nascimento },
                { QStringLiteral("Email"),
                    c.Email.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(c.Email) },
                { QStringLiteral("Celular"), c.Celular }, { QStringLiteral("Bairro"), c.Bairro },
                { QStringLiteral("Cidade"), c.Cidade }, { QStringLiteral("UF"), QStringLiteral("SP") },
                { QStringLiteral("Cep"), c.Cep },
                { QStringLiteral("Foto"),
                    comFoto ? QVariant(foto) : QVariant(QMetaType::fromType<QByteArray>()) } });
        // One account per client, holding the drawn balance.
        s.Inserir(QStringLiteral("TbConta"),
            { { QStringLiteral("IdConta"),
                  s.ProximoId(QStringLiteral("TbConta"), QStringLiteral("IdConta")) },
                { QStringLiteral("IdCliente"), idCliente },
                { QStringLiteral("SaldoAtual"), c.Saldo.ParaVariant() } });
        const bool estudante = c.Tipo == GeradorClientesDemo::TTipo::Aluno
            || c.Tipo == GeradorClientesDemo::TTipo::AlunoIntegral;
        // Students with i % 7 == 1 (i = 1, 8, 15, …) get the next rotating card, until card 20 has
        // been handed out.
        if (estudante && i % 7 == 1 && rotativo <= UltimoCartaoRotativoVinculado)
            s.GarantirLigacao(QStringLiteral("TbCartaoRotativo"),
                { { QStringLiteral("NumeroCartaoRotativo"), rotativo++ } },
                { { QStringLiteral("IdClienteVinculado"), idCliente } });
    }
    // Creates unlinked rows for cards 6 to 30 that have none yet. Cards linked above already have
    // a row and are skipped.
    for (int numero = PrimeiroCartaoRotativoVinculado; numero <= CartaoRotativoVisitante; ++numero)
        s.GarantirLigacao(
            QStringLiteral("TbCartaoRotativo"), { { QStringLiteral("NumeroCartaoRotativo"), numero } });
    // A visitor's card: nobody's, with money on its own account.
    s.Garantir(QStringLiteral("TbConta"), QStringLiteral("IdConta"),
        { { QStringLiteral("NumeroCartaoRotativo"), CartaoRotativoVisitante } },
        { { QStringLiteral("SaldoAtual"), Dinheiro("20.00") } });
}

// Creates the two base client types, then the fixed clients with their personal data and accounts,
// then five free rotating cards, then the generated clients. The types come first so that every
// client row can refer to them.
void SemearClientes(Semeador& s)
{
    // GarantirTipo treats a limit of 0.00 as no limit, so staff get no daily limit while students
    // get 30.00.
    const QVariant aluno = GarantirTipo(s, QStringLiteral("Aluno"), 0, "30.00");
    const QVariant funcionario = GarantirTipo(s, QStringLiteral("Funcionário"), 1, "0.00");

    // One typed string null, reused for every optional column of the fixed clients.
    const QVariant nulo(QMetaType::fromType<QString>());
    for (const TClienteDemo& c : Clientes()) {
        // The permanent card identifies a client: a card already in use is left alone.
        if (!s.Buscar(QStringLiteral("TbCliente"), QStringLiteral("IdCliente"),
                  { { QStringLiteral("NumeroCartaoPermanente"), c.Cartao } })
                 .isNull())
            continue;
        // Both keys are one above the current largest. The second is also stored in TbCliente as
        // "R" plus the number.
        const int idCliente = s.ProximoId(QStringLiteral("TbCliente"), QStringLiteral("IdCliente"));
        const int chave
            = s.ProximoId(QStringLiteral("TbClienteNaoIntegrado"), QStringLiteral("ChaveCliente"));
        const QString nome = S(c.Nome);
        s.Inserir(QStringLiteral("TbCliente"),
            { { QStringLiteral("IdCliente"), idCliente },
                { QStringLiteral("ChaveCliente"), QStringLiteral("R%1").arg(chave) },
                { QStringLiteral("IdClienteTipo"), c.Funcionario ? funcionario : aluno },
                { QStringLiteral("ValorMaximoConsumoDiario"),
                    c.LimiteIndividual ? Dinheiro(c.LimiteIndividual) : nulo },
                { QStringLiteral("NumeroCartaoPermanente"), c.Cartao },
                { QStringLiteral("Observacoes"), TextoOuNulo(c.Observacoes) },
                { QStringLiteral("CampoAgrupamento1"), TextoOuNulo(c.Curso) },
                { QStringLiteral("CampoAgrupamento2"), TextoOuNulo(c.Ano) },
                { QStringLiteral("CampoAgrupamento3"), TextoOuNulo(c.Turma) } });
        s.Inserir(QStringLiteral("TbClienteNaoIntegrado"),
            { { QStringLiteral("ChaveCliente"), chave }, { QStringLiteral("IdCliente"), idCliente },
                { QStringLiteral("NomeCliente"), nome }, { QStringLiteral("Login"), S(c.Login) },
                { QStringLiteral("Sexo"), S(c.Sexo) }, { QStringLiteral("DataNascimento"), c.Nascimento },
                { QStringLiteral("Email"), c.Funcionario ? QVariant(EmailFuncionario(nome)) : nulo },
                { QStringLiteral("Cidade"), QStringLiteral("Campinas") },
                { QStringLiteral("UF"), QStringLiteral("SP") } });
        // No posting procedure writes the opening balance: the demo sets it directly.
        const int idConta = s.ProximoId(QStringLiteral("TbConta"), QStringLiteral("IdConta"));
        s.Inserir(QStringLiteral("TbConta"),
            { { QStringLiteral("IdConta"), idConta }, { QStringLiteral("IdCliente"), idCliente },
                { QStringLiteral("SaldoAtual"), Dinheiro(c.Saldo) } });
    }

    // Rotating cards ready to be lent.
    for (int numero = 1; numero <= 5; ++numero)
        s.GarantirLigacao(
            QStringLiteral("TbCartaoRotativo"), { { QStringLiteral("NumeroCartaoRotativo"), numero } });

    // Generated clients need all four types, and two of them are the ones just ensured.
    SemearClientesGerados(s, TiposClientes(s, aluno, funcionario));
}

// The counter's sales of the last two school weeks up to today, in both canteens, so that
// the consumption reports show several days; written only while the school has none.
void SemearConsumos(
    Semeador& s, const QHash<QString, TLinha>& cantinas, const QHash<QString, TLinha>& usuarios)
{
    // If any sale exists, the sales were seeded before or the school is in use, so nothing is
    // added.
    if (s.Contar(QStringLiteral("TbLancamentoConsumo")) > 0)
        return;
    struct TVendido
    {
        QVariant Id;
        Money Preco;
    };
    QList<TVendido> vendidos;
    for (const TProdutoDemo& p : Produtos()) {
        // Only priced, active products are sold. Ingredients, prepared items 150 and 151, and code
        // 212 drop out, leaving 17 products.
        if (!p.Preco || !p.Ativo)
            continue;
        // The product id is looked up by code, because the product may come from an earlier run.
        vendidos.append({ s.Buscar(QStringLiteral("TbProduto"), QStringLiteral("IdProduto"),
                              { { QStringLiteral("CodigoProduto"), S(p.Codigo) } }),
            *Money::DeTextoSql(S(p.Preco)) });
    }
    QList<QVariant> contas;
    // One account per fixed client, in list order, so sales are spread over these twenty accounts
    // only.
    for (const TClienteDemo& c : Clientes()) {
        const QVariant cliente = s.Buscar(QStringLiteral("TbCliente"), QStringLiteral("IdCliente"),
            { { QStringLiteral("NumeroCartaoPermanente"), c.Cartao } });
        contas.append(s.Buscar(QStringLiteral("TbConta"), QStringLiteral("IdConta"),
            { { QStringLiteral("IdCliente"), cliente } }));
    }
    QList<QDate> dias;
    // Walks back from today, keeping Monday to Friday (dayOfWeek 1 to 5) until it has ten days,
    // and prepends each one so the list runs oldest first. If today is a Wednesday, the first day
    // is the Thursday thirteen days earlier.
    for (QDate d = QDate::currentDate(); dias.size() < 10; d = d.addDays(-1)) {
        if (d.dayOfWeek() <= 5)
            dias.prepend(d);
    }
    const struct
    {
        const char* Cantina;
        const char* Atendente;
        int Consumos;
        QTime Inicio;
    } balcoes[]
        = { { CantinaCentral, "operador", 5, { 9, 30 } }, { CantinaGinasio, "supervisor", 3, { 15, 10 } } };
    // A fixed pattern: every run over the same days gives the same sales.
    for (qsizetype d = 0; d < dias.size(); ++d) {
        for (int c = 0; c < 2; ++c) {
            const auto& balcao = balcoes[c];
            // The central counter makes 5 to 7 sales a day and the gym 3 to 5. On day 0 the gym
            // makes 3 + (0 + 1) % 3 = 4.
            const int consumos = balcao.Consumos + int(d + c) % 3;
            for (int k = 0; k < consumos; ++k) {
                // Sales are 17 minutes apart from the counter's start. The gym's fourth sale (k =
                // 3) falls at 15:10 plus 51 minutes, which is 16:01.
                const QDateTime quando(dias[d], balcao.Inicio.addSecs(k * 17 * 60));
                // The account rotates over the fixed clients. With twenty accounts, d = 1, c = 0
                // and k = 2 give (7 + 0 + 10) % 20 = 17, the eighteenth client.
                const QVariant conta = contas[int(d * 7 + c * 3 + k * 5) % contas.size()];
                const int idConsumo = s.ProximoId(
                    QStringLiteral("TbLancamentoConsumo"), QStringLiteral("IdLancamentoConsumo"));
                s.Inserir(QStringLiteral("TbLancamentoConsumo"),
                    { { QStringLiteral("IdLancamentoConsumo"), idConsumo },
                        { QStringLiteral("IdConta"), conta }, { QStringLiteral("DataHoraConsumo"), quando },
                        { QStringLiteral("IdCantina"), cantinas.value(S(balcao.Cantina)).Id },
                        { QStringLiteral("IdUsuarioAtendente"), usuarios.value(S(balcao.Atendente)).Id },
                        { QStringLiteral("ValorDesconto"), Dinheiro("0") } });
                Money total;
                // One or two items per sale, alternating with the day and the sale.
                const int itens = 1 + int(d + k) % 2;
                for (int j = 0; j < itens; ++j) {
                    // The index cycles over the 17 sellable products, and the quantity alternates
                    // between 1 and 2.
                    const TVendido& v = vendidos[int(d * 3 + k * 5 + j * 7 + c) % vendidos.size()];
                    const int quantidade = 1 + int(d + j + k) % 2;
                    // Example: 2 × 3.50 plus 1 × 5.00 totals 12.00, which the credit row below
                    // records as −12.00.
                    total += v.Preco * quantidade;
                    s.Inserir(QStringLiteral("TbLancamentoConsumoItem"),
                        { { QStringLiteral("IdLancamentoConsumoItem"),
                              s.ProximoId(QStringLiteral("TbLancamentoConsumoItem"),
                                  QStringLiteral("IdLancamentoConsumoItem")) },
                            { QStringLiteral("IdLancamentoConsumo"), idConsumo },
                            { QStringLiteral("IdProduto"), v.Id },
                            { QStringLiteral("Quantidade"), Money::DeInteiro(quantidade).ParaVariant() },
                            { QStringLiteral("PrecoUnitario"), v.Preco.ParaVariant() } });
                }
                // The debit of the account, as the counter posts it; the demo's balances are
                // the ones after these sales.
                s.Inserir(QStringLiteral("TbLancamentoCredito"),
                    { { QStringLiteral("IdLancamentoCredito"),
                          s.ProximoId(
                              QStringLiteral("TbLancamentoCredito"), QStringLiteral("IdLancamentoCredito")) },
                        { QStringLiteral("IdConta"), conta },
                        { QStringLiteral("IdLancamentoConsumo"), idConsumo },
                        { QStringLiteral("Valor"), (-total).ParaVariant() },
                        { QStringLiteral("DataHoraLancamento"), quando } });
            }
        }
    }
}

struct TNotaVersao
{
    int Versao;
    const char* Modulo;
    const char* Descricao;
    // Stored as StVisivelApenasSuporte 1; only one note in the list sets it.
    bool ApenasSuporte = false;
    // A list of school names separated by '#', stored as given. Null leaves the column null, as it
    // does for NaoVisivel.
    const char* Visivel = nullptr;
    const char* NaoVisivel = nullptr;
};

/// The release notes shown to each user once after an update, and in "Histórico de
/// atualizações". Text in braces is for the support technician only.
void SemearNotasVersao(Semeador& s)
{
    static const QList<TNotaVersao> notas = {
        { 1001069, "CANTINA", "Entrega de produto: o saldo do cliente é mostrado antes da confirmação." },
        { 1001069, "CANTINA", "Caixa: o fechamento mostra o total por tipo de recebimento." },
        { 1001069, "RELATORIO",
            "Novo relatório \"Clientes com saldo baixo\", para as cartas aos responsáveis." },
        { 1001069, "SERVIDOR",
            "Índices novos nas movimentações de crédito.{ Consultas de extrato 10x mais "
            "rápidas no PostgreSQL.}" },
        { 1001070, "CANTINA",
            "Histórico de atualizações: as novidades de cada versão aparecem uma vez para "
            "cada usuário." },
        { 1001070, "CANTINA", "Refeições: preparo, sobras e a visão de desperdício por dia." },
        { 1001070, "CANTINA", "Importação dos dados acadêmicos com verificação das linhas antes de gravar." },
        { 1001070, "RELATORIO", "Editor de relatórios e relatórios personalizados por escola." },
        { 1001070, "RELATORIO", "Relatório \"Consumo por período e cantina\" a partir da entrega de produto.",
            false, nullptr, "Colégio Horizonte#Escola Aurora" },
        { 1001070, "SERVIDOR",
            "Cópias de segurança agendadas do banco de dados.{ Comando kelvora-admin "
            "backup; ver o README.}" },
        { 1001070, "INSTALACAO", "Pacote de instalação para Debian e atualização automática do sistema." },
        { 1001070, "INSTALACAO",
            "Atualizador: a chave pública de assinatura deve estar em "
            "/usr/share/kelvora-cantina/atualizacao.gpg.",
            true },
    };
    // A note is matched by version number and text together, so editing a text here adds a new
    // note on the next run instead of changing the old one.
    for (const TNotaVersao& n : notas) {
        const int versao = n.Versao;
        // The release time depends only on the version: one value for the first version listed and
        // another for every other version.
        const QDateTime liberacao = versao == 1001069 ? QDateTime(QDate(2026, 9, 1), QTime(8, 0))
                                                      : QDateTime(QDate(2026, 12, 7), QTime(8, 0));
        s.Garantir(QStringLiteral("TbControleVersao2"), QStringLiteral("IdControleVersao2"),
            { { QStringLiteral("NumeroVersao"), versao }, { QStringLiteral("Descricao"), S(n.Descricao) } },
            { { QStringLiteral("DataLiberacao"), liberacao }, { QStringLiteral("Modulo"), S(n.Modulo) },
                { QStringLiteral("StVisivelApenasSuporte"), n.ApenasSuporte ? 1 : 0 },
                { QStringLiteral("ListaUnidadeVisivel"), TextoOuNulo(n.Visivel) },
                { QStringLiteral("ListaUnidadeNaoVisivel"), TextoOuNulo(n.NaoVisivel) } });
    }
}

} // namespace

// Runs every seeding step on one Semeador inside one transaction and returns how many rows were
// inserted, which is 0 when every row was already there.
int DadosDemo::Semear(T_DmModeloConexao& conexao)
{
    TTransacao transacao(conexao);
    Semeador s(conexao);
    QHash<QString, TLinha> cantinas;
    QHash<QString, TLinha> usuarios;
    SemearCadastros(s, cantinas, usuarios);
    SemearProdutos(s, cantinas);
    SemearClientes(s);
    // Runs after registrations and clients, so the accounts, canteens and users it posts against
    // already exist.
    SemearConsumos(s, cantinas, usuarios);
    SemearNotasVersao(s);
    // The generated-key tables received explicit keys.
    QSqlDatabase db = conexao.Database();
    // Runs on the same database and engine as the inserts, after the last explicit key and before
    // the commit.
    AtualizadorEsquema::SincronizarSequencias(db, conexao.Motor());
    // Reached only when every step returned normally; an exception from any step leaves Confirmar
    // uncalled.
    transacao.Confirmar();
    return s.Inseridas();
}

namespace {

// One INSERT of many rows through the engine's own statement: a large school is written in
// seconds only when the round trips are few. Names come from this file; every value is bound.
class InsercaoEmLote
{
public:
    // Takes the database handle by value and moves it into the member. Table and column names are
    // double-quoted when the statement is built.
    InsercaoEmLote(QSqlDatabase db, const QString& tabela, const QStringList& colunas)
        : m_db(std::move(db)), m_tabela(tabela), m_colunas(colunas)
    {
    }

    // Appends one row, whose values must match the column list in count and order. When 250 rows
    // are buffered they are written at once; for TbCliente's 8 columns that is 2000 values.
    void Adicionar(const QVariantList& linha)
    {
        m_valores += linha;
        if (m_valores.size() >= LinhasPorInstrucao * m_colunas.size())
            Gravar();
    }

    void Gravar()
    {
        // A buffer with nothing pending returns without touching the database. That covers the
        // final Gravar calls when the row count was a multiple of 250.
        const qsizetype linhas = m_valores.size() / m_colunas.size();
        if (linhas == 0)
            return;
        QStringList citadas;
        for (const QString& c : m_colunas)
            citadas << QLatin1Char('"') + c + QLatin1Char('"');
        // Each row's placeholder group is "(?,?,…)" with one ? per column, and the statement
        // repeats the group once per row.
        const QString marcadores = QLatin1Char('(')
            + QStringList(m_colunas.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
        // The prepared statement is reused while the row count stays the same. Example: 600
        // clients give two statements of 250 rows and then one of 100, which has to be prepared
        // anew.
        if (linhas != m_linhasPreparadas) {
            // The new query object replaces the previous one, and the old prepared statement is
            // discarded with it.
            m_consulta = std::make_unique<QSqlQuery>(m_db);
            const QString sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES %3")
                                    .arg(m_tabela, citadas.join(QLatin1Char(',')),
                                        QStringList(linhas, marcadores).join(QLatin1Char(',')));
            if (!m_consulta->prepare(sql))
                throw EKelvora(QStringLiteral("Não foi possível gerar os clientes: %1")
                                   .arg(m_consulta->lastError().text()));
            m_linhasPreparadas = linhas;
        }
        // Values bind by position in buffer order, row after row, matching the placeholders.
        for (const QVariant& v : m_valores)
            m_consulta->addBindValue(v);
        if (!m_consulta->exec())
            throw EKelvora(
                QStringLiteral("Não foi possível gerar os clientes: %1").arg(m_consulta->lastError().text()));
        // Cleared only after a successful exec; a failure throws, with the driver's error text,
        // while the buffer is still full.
        m_valores.clear();
    }

private:
    static constexpr int LinhasPorInstrucao = 250;
    QSqlDatabase m_db;
    QString m_tabela;
    QStringList m_colunas;
    QVariantList m_valores;
    std::unique_ptr<QSqlQuery> m_consulta;
    // The row count of the statement prepared in m_consulta; 0 means none is prepared yet.
    qsizetype m_linhasPreparadas = 0;
};

QVariant Texto(const QString& texto)
{
    // Empty text is written as a typed null.
    return texto.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(texto);
}

} // namespace

// Appends quantidade generated clients with their personal data and accounts in one transaction,
// and returns quantidade; zero or a negative count does nothing and returns 0. Unlike Semear, it
// checks no row for existence.
int DadosDemo::GerarClientes(T_DmModeloConexao& conexao, int quantidade)
{
    if (quantidade <= 0)
        return 0;
    TTransacao transacao(conexao);
    Semeador s(conexao);
    const QVariant aluno = GarantirTipo(s, QStringLiteral("Aluno"), 0, "30.00");
    const QVariant funcionario = GarantirTipo(s, QStringLiteral("Funcionário"), 1, "0.00");
    const TTipos tipos = TiposClientes(s, aluno, funcionario);
    // Keys are read once and then advanced by the loop, because buffered rows are not visible to
    // MAX until they are written.
    int idCliente = s.ProximoId(QStringLiteral("TbCliente"), QStringLiteral("IdCliente"));
    int chave = s.ProximoId(QStringLiteral("TbClienteNaoIntegrado"), QStringLiteral("ChaveCliente"));
    int idConta = s.ProximoId(QStringLiteral("TbConta"), QStringLiteral("IdConta"));
    // Permanent cards of a generated school start at 100000, after any in use.
    const int cartao = std::max(
        100000, s.ProximoId(QStringLiteral("TbCliente"), QStringLiteral("NumeroCartaoPermanente")));

    QSqlDatabase db = conexao.Database();
    // The three batches receive one row each per iteration, so they all flush in the same
    // iteration, in this order.
    InsercaoEmLote clientes(db, QStringLiteral("TbCliente"),
        { QStringLiteral("IdCliente"), QStringLiteral("ChaveCliente"), QStringLiteral("IdClienteTipo"),
            QStringLiteral("NumeroCartaoPermanente"), QStringLiteral("PercentualDescontoAutomatico"),
            QStringLiteral("CampoAgrupamento1"), QStringLiteral("CampoAgrupamento2"),
            QStringLiteral("CampoAgrupamento3") });
    InsercaoEmLote pessoais(db, QStringLiteral("TbClienteNaoIntegrado"),
        { QStringLiteral("ChaveCliente"), QStringLiteral("IdCliente"), QStringLiteral("NomeCliente"),
            QStringLiteral("Login"), QStringLiteral("Sexo"), QStringLiteral("DataNascimento"),
            QStringLiteral("Email"), QStringLiteral("Celular"), QStringLiteral("Bairro"),
            QStringLiteral("Cidade"), QStringLiteral("UF"), QStringLiteral("Cep") });
    InsercaoEmLote contas(db, QStringLiteral("TbConta"),
        { QStringLiteral("IdConta"), QStringLiteral("IdCliente"), QStringLiteral("SaldoAtual") });
    // The seed is 50000 plus the first new client key; a first key of 1301 gives 51301.
    GeradorClientesDemo gerador(quint32(50000 + idCliente));
    for (int i = 0; i < quantidade; ++i, ++idCliente, ++chave, ++idConta) {
        const GeradorClientesDemo::TCliente c = gerador.Proximo(cartao + i);
        // The automatic discount percentage is written as 0.
        clientes.Adicionar({ idCliente, QStringLiteral("R%1").arg(chave), tipos.value(c.Tipo), cartao + i, 0,
            Texto(c.Curso), Texto(c.Ano), Texto(c.Turma) });
        pessoais.Adicionar({ chave, idCliente, c.Nome, c.Login, c.Sexo,
            c.Nascimento.toString(QStringLiteral("yyyy-MM-dd 00:00:00")), Texto(c.Email), c.Celular, c.Bairro,
            c.Cidade, QStringLiteral("SP"), c.Cep });
        contas.Adicionar({ idConta, idCliente, c.Saldo.ParaTextoSql() });
    }
    // Flushes the last partial batch of each table, clients first, as in the loop.
    clientes.Gravar();
    pessoais.Gravar();
    contas.Gravar();
    AtualizadorEsquema::SincronizarSequencias(db, conexao.Motor());
    transacao.Confirmar();
    return quantidade;
}

const QList<TCredencialDemo>& DadosDemo::Credenciais()
{
    // Built once, on the first call, by a lambda that initialises the static from Usuarios.
    static const QList<TCredencialDemo> credenciais = [] {
        QList<TCredencialDemo> l;
        for (const TUsuarioDemo& u : Usuarios()) {
            QStringList cantinas;
            for (const char* c : u.Cantinas)
                cantinas << S(c);
            // The password given is the login itself, matching what SemearCadastros hashes. For
            // example, "admin" gets "admin" and "Administradores; Cantina Central e Cantina do
            // Ginásio".
            l.append({ S(u.Login), S(u.Login),
                QStringLiteral("%1; %2").arg(S(u.Grupo), cantinas.join(QStringLiteral(" e "))) });
        }
        return l;
    }();
    return credenciais;
}
