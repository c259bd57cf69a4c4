/*
 * Describes the database schema as data and applies it as numbered steps. TabelasPasso1 and
 * VisoesPasso1 fill a Modelo through the Def builder. Finalizar validates it and derives the
 * foreign key names, and ModeloPasso1 builds the result once and keeps it. Atualizar runs every
 * step above the highest one recorded in TbVersaoEsquema; each step runs in its own transaction,
 * which also records the step. Neutral SQL uses double-quoted identifiers and the {HOJE}, {AGORA},
 * {INSTR} and {TAMANHO_BINARIO} placeholders, which TraduzirNeutro rewrites for SQLite or
 * PostgreSQL; the audit trigger bodies are built the same way.
 */
#include "server/EsquemaBanco.h"

#include "data/VerificacaoBanco.h"
#include "data/sql/FuncoesSQLite.h"
#include "util/Excecoes.h"
#include "util/Funcoes.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace EsquemaInterno {

// Linear, case-sensitive search. The pointer points into Colunas and stays valid only while the
// table lives unchanged; nullptr when no column matches.
const Coluna* Tabela::BuscarColuna(const QString& nome) const
{
    for (const Coluna& c : Colunas)
        if (c.Nome == nome)
            return &c;
    return nullptr;
}

// Same linear, case-sensitive lookup over the tables; the pointer lives as long as the Modelo
// does.
const Tabela* Modelo::BuscarTabela(const QString& nome) const
{
    for (const Tabela& t : Tabelas)
        if (t.Nome == nome)
            return &t;
    return nullptr;
}

namespace {

using T = TipoColuna;

// PostgreSQL cuts longer names silently, which would break the names the client parses.
constexpr int TamanhoMaximoNome = 63;

// Returns the name unchanged so it can be used inline. Finalizar passes every table, view and
// constraint name through it, and any name over 63 characters throws.
QString VerificarNome(const QString& nome)
{
    if (nome.size() > TamanhoMaximoNome)
        throw EKelvora(QStringLiteral("Nome longo demais no esquema: %1").arg(nome));
    return nome;
}

/// Fluent description of one table; names of constraints follow the house rules:
/// PK_<Tabela>, FK_<Dependente>_<Referida>[_<Coluna>], UK_/IX_<Tabela>_<Colunas>.
class Def
{
public:
    explicit Def(const QString& nome) { m_t.Nome = nome; }

    Def& Col(const QString& nome, T tipo, int tamanho = 0, bool obrigatoria = false,
             const QString& padrao = {})
    {
        Coluna c;
        c.Nome = nome;
        c.Tipo = tipo;
        c.Tamanho = tamanho;
        c.Obrigatoria = obrigatoria;
        c.Padrao = padrao;
        m_t.Colunas.append(c);
        return *this;
    }
    /// Key column supplied by the client (NEXTID, typed codes) or one part of a composite key.
    Def& Id(const QString& nome)
    {
        Col(nome, T::Inteiro, 0, true);
        m_t.ChavePrimaria.append(nome);
        return *this;
    }
    /// Key the database generates when the insert leaves it out.
    Def& Identidade(const QString& nome)
    {
        Col(nome, T::Inteiro, 0, true);
        // The identity flag goes on the column just appended, which is also the new key part.
        m_t.Colunas.last().Identidade = true;
        m_t.ChavePrimaria.append(nome);
        return *this;
    }
    Def& Int(const QString& nome, bool obrigatoria = false, const QString& padrao = {})
    {
        return Col(nome, T::Inteiro, 0, obrigatoria, padrao);
    }
    /// Integer column referencing another table's primary key.
    Def& Ref(const QString& nome, const QString& tabela, bool obrigatoria = false)
    {
        Int(nome, obrigatoria);
        return Fk(nome, tabela);
    }
    Def& Flag(const QString& nome, const QString& padrao = QStringLiteral("0"))
    {
        return Col(nome, T::Flag, 0, true, padrao);
    }
    Def& Txt(const QString& nome, int tamanho, bool obrigatoria = false, const QString& padrao = {})
    {
        return Col(nome, T::Texto, tamanho, obrigatoria, padrao);
    }
    Def& Memo(const QString& nome) { return Col(nome, T::TextoLongo); }
    Def& Din(const QString& nome, bool obrigatoria = false, const QString& padrao = {})
    {
        return Col(nome, T::Dinheiro, 0, obrigatoria, padrao);
    }
    Def& Qtd(const QString& nome, bool obrigatoria = false, const QString& padrao = {})
    {
        return Col(nome, T::Quantidade, 0, obrigatoria, padrao);
    }
    Def& DH(const QString& nome, bool obrigatoria = false, const QString& padrao = {})
    {
        return Col(nome, T::DataHora, 0, obrigatoria, padrao);
    }
    Def& Bin(const QString& nome, bool obrigatoria = false)
    {
        return Col(nome, T::Binario, 0, obrigatoria);
    }
    Def& Pk(const QStringList& colunas)
    {
        // Overrides the key built so far, including parts added by Id or Identidade.
        m_t.ChavePrimaria = colunas;
        return *this;
    }
    Def& Fk(const QString& coluna, const QString& tabela)
    {
        ChaveEstrangeira fk;
        fk.Colunas = {coluna};
        fk.TabelaReferida = tabela;
        m_t.Estrangeiras.append(fk);
        return *this;
    }
    Def& Unica(const QStringList& colunas)
    {
        m_t.Unicas.append({QStringLiteral("UK_%1_%2").arg(m_t.Nome, colunas.join('_')), colunas});
        return *this;
    }
    Def& Ix(const QStringList& colunas)
    {
        m_t.Indices.append({QStringLiteral("IX_%1_%2").arg(m_t.Nome, colunas.join('_')), colunas});
        return *this;
    }
    Def& Check(const QString& sufixo, const QString& expressao)
    {
        // The expression is stored verbatim as neutral SQL, with its identifiers in double quotes.
        m_t.Verificacoes.append({QStringLiteral("CK_%1_%2").arg(m_t.Nome, sufixo), expressao});
        return *this;
    }

    Tabela Pronta() const { return m_t; }

private:
    Tabela m_t;
};

// Checks the model and completes what is derived: foreign key names and referenced columns.
void Finalizar(Modelo& m)
{
    // One set holds every table, view and constraint name in lower case, so two names that differ
    // only in case are rejected as repeated.
    QSet<QString> nomes;
    auto registrar = [&nomes](const QString& nome) {
        VerificarNome(nome);
        if (nomes.contains(nome.toLower()))
            throw EKelvora(QStringLiteral("Nome repetido no esquema: %1").arg(nome));
        nomes.insert(nome.toLower());
    };
    // Tables and views are registered before any constraint, so a constraint named like a table or
    // view is caught as a repeat.
    for (const Tabela& t : m.Tabelas)
        registrar(t.Nome);
    for (const Visao& v : m.Visoes)
        registrar(v.Nome);
    for (Tabela& t : m.Tabelas) {
        // An empty key throws before any of this table's own names are registered.
        if (t.ChavePrimaria.isEmpty())
            throw EKelvora(QStringLiteral("Tabela sem chave primária: %1").arg(t.Nome));
        registrar(QStringLiteral("PK_") + t.Nome);
        QSet<QString> referidas;
        for (ChaveEstrangeira& fk : t.Estrangeiras) {
            // The referred table is looked up by name in this same model, so it may be declared
            // before or after the referring table, or be the table itself. Its primary key becomes
            // the referenced columns.
            const Tabela* ref = m.BuscarTabela(fk.TabelaReferida);
            if (!ref)
                throw EKelvora(QStringLiteral("Tabela referida desconhecida: %1").arg(fk.TabelaReferida));
            fk.ColunasReferidas = ref->ChavePrimaria;
            // Example: TbCaixaAbertura refers to TbUsuario twice. IdUsuarioAbertura comes first
            // and gets FK_TbCaixaAbertura_TbUsuario, while IdUsuarioFechamento gets
            // FK_TbCaixaAbertura_TbUsuario_IdUsuarioFechamento. The order of the Ref calls decides
            // which one keeps the short name.
            fk.Nome = QStringLiteral("FK_%1_%2").arg(t.Nome, fk.TabelaReferida);
            // The second reference to the same table carries its column in the name.
            if (referidas.contains(fk.TabelaReferida))
                fk.Nome += QLatin1Char('_') + fk.Colunas.first();
            // The table is recorded only after the name is built, so only the first reference to
            // it keeps the short form.
            referidas.insert(fk.TabelaReferida);
            registrar(fk.Nome);
        }
        for (const Restricao& r : t.Unicas)
            registrar(r.Nome);
        for (const Restricao& r : t.Indices)
            registrar(r.Nome);
        for (const Verificacao& v : t.Verificacoes)
            registrar(v.Nome);
        // Key columns are checked last. A Pk or Id that names a column never added with Col or a
        // helper fails here.
        for (const QString& c : t.ChavePrimaria)
            if (!t.BuscarColuna(c))
                throw EKelvora(QStringLiteral("Coluna de chave desconhecida: %1.%2").arg(t.Nome, c));
    }
}

// The tables of step 1 in declaration order, each copied out of its builder by Pronta. References
// are resolved by name later in Finalizar, so the order here does not affect them.
QList<Tabela> TabelasPasso1()
{
    QList<Tabela> l;

    // Passo is supplied rather than generated: AplicarPasso inserts each step number itself.
    // {AGORA} is the neutral placeholder that TraduzirNeutro turns into the engine's local current
    // time.
    l << Def("TbVersaoEsquema")
             .Id("Passo")
             .Txt("Descricao", 200)
             .DH("DataHora", true, "{AGORA}")
             .Pronta();

    // The check pins the table to the single row with key 1. DadosIniciaisPasso1 inserts that row,
    // and VerificarGeracao and RegistrarVersaoBancoDados read and update it.
    l << Def("TbParametroGlobal")
             .Id("IdParametroGlobal")
             .Int("AtualizadorVersaoBD")
             .Int("AtualizadorArquivoRemotoVersao")
             .Txt("AtualizadorArquivoRemotoURL", 250)
             .Txt("AtualizadorProxyServidor", 100)
             .Int("AtualizadorProxyPorta")
             .Txt("AtualizadorProxyUsername", 20)
             .Txt("AtualizadorProxySenha", 20)
             .Txt("NomeViewIntegracao", 100)
             .Txt("TituloCampoClienteAgrupamento1", 20)
             .Txt("TituloCampoClienteAgrupamento2", 20)
             .Txt("TituloCampoClienteAgrupamento3", 20)
             .Txt("TituloCampoClienteAgrupamento4", 20)
             .Txt("TituloCampoClienteAgrupamento5", 20)
             .Int("KelvoBackup_ArquivoRemotoVersao")
             .Txt("KelvoBackup_ArquivoRemotoURL", 250)
             .Txt("KelvoBackup_PastaDestinoBackup", 250)
             .Memo("CabecalhoPersonalizado")
             .Bin("LogotipoEsquerda")
             .Bin("LogotipoDireita")
             .Flag("StImprimirComprovantePosEntregaProduto")
             .Check("LinhaUnica", "\"IdParametroGlobal\" = 1")
             .Pronta();

    // One-row table whose typed spare columns the client joins "ON 1=1".
    l << Def("TbCache")
             .Id("IdCache")
             .Txt("CampoVarchar50", 50)
             .Col("CampoBit", T::Flag)
             .Check("LinhaUnica", "\"IdCache\" = 1")
             .Pronta();

    // Its key is generated, while NumeroVersao is a separate, required, indexed number.
    l << Def("TbControleVersao2")
             .Identidade("IdControleVersao2")
             .Int("NumeroVersao", true)
             .DH("DataLiberacao")
             .Txt("Modulo", 10)
             .Flag("StVisivelApenasSuporte")
             .Txt("ListaUnidadeVisivel", 255)
             .Txt("ListaUnidadeNaoVisivel", 255)
             .Memo("Descricao")
             .Ix({"NumeroVersao"})
             .Pronta();

    // Audit trail and the release notes each user has read (StExcluido = 1). No foreign key
    // to TbUsuario: the trail outlives deleted users.
    l << Def("TbLog")
             .Identidade("IdLog")
             .Txt("Tabela", 50, true)
             .Int("IdUsuario")
             .Txt("Operacao", 1)
             .DH("DataHora", true, "{AGORA}")
             .Txt("ValorChave1", 50)
             .Txt("ValorChave2", 50)
             .Txt("ValorChave3", 50)
             .Txt("ValorChave4", 50)
             .Txt("ValorChave5", 50)
             .Txt("ChaveDescricao", 299)
             .Memo("TextoLog")
             .Flag("StExcluido")
             .Ix({"Tabela", "ValorChave1"})
             .Ix({"DataHora"})
             .Ix({"IdUsuario", "Tabela"})
             .Pronta();

    // Senha is wide enough for salted hashes, not only the 20-digit scrambled form.
    l << Def("TbUsuario")
             .Id("IdUsuario")
             .Txt("Login", 15, true)
             .Txt("Senha", 200)
             .Txt("NomeUsuario", 40, true)
             .Int("TempoProtecaoTela", true, "5")
             .Flag("StAtivo", "1")
             .Unica({"Login"})
             .Ix({"NomeUsuario"})
             .Pronta();

    l << Def("TbGrupo")
             .Id("IdGrupo")
             .Txt("NomeGrupo", 50, true)
             .Pronta();

    // The two Id calls build the composite key (IdUsuario, IdGrupo). The extra index on IdGrupo
    // serves lookups by the second key part, which an index led by IdUsuario cannot serve.
    l << Def("TbUsuarioGrupo")
             .Id("IdUsuario")
             .Id("IdGrupo")
             .Fk("IdUsuario", "TbUsuario")
             .Fk("IdGrupo", "TbGrupo")
             .Ix({"IdGrupo"})
             .Pronta();

    // Only IdGrupo gets a foreign key; no table of this model holds functionalities. TipoAccess is
    // a required short integer.
    l << Def("TbFuncionalidadeGrupo")
             .Id("IdGrupo")
             .Id("IdFuncionalidade")
             .Col("TipoAcesso", T::InteiroCurto, 0, true)
             .Fk("IdGrupo", "TbGrupo")
             .Pronta();

    l << Def("TbCantina")
             .Id("IdCantina")
             .Txt("NomeCantina", 50, true)
             .Flag("StAtivo", "1")
             .Pronta();

    // Same shape as TbUsuarioGrupo: a composite key of two references plus an index on the second
    // part.
    l << Def("TbUsuarioCantina")
             .Id("IdUsuario")
             .Id("IdCantina")
             .Fk("IdUsuario", "TbUsuario")
             .Fk("IdCantina", "TbCantina")
             .Ix({"IdCantina"})
             .Pronta();

    // The limit is required here and defaults to 0. vwConta treats a limit of 0 or less as no
    // limit, and a client's own limit takes precedence over this one.
    l << Def("TbClienteTipo")
             .Id("IdClienteTipo")
             .Txt("NomeClienteTipo", 30, true)
             .Flag("StPermiteSaldoNegativo")
             .Din("ValorMaximoConsumoDiario", true, "0")
             .Pronta();

    // Every client, whatever keeps its personal data: type, cards, limits, discount, notes
    // and the grouping fields of the academic data. ChaveCliente is "R" + the key of
    // TbClienteNaoIntegrado for the clients the program keeps.
    l << Def("TbCliente")
             .Identidade("IdCliente")
             .Txt("ChaveCliente", 20, true)
             .Ref("IdClienteTipo", "TbClienteTipo", true)
             .Din("ValorMaximoConsumoDiario")
             .Int("NumeroCartaoPermanente")
             .Col("PercentualDescontoAutomatico", T::Percentual, 0, true, "0")
             .Memo("Observacoes")
             .Txt("CampoAgrupamento1", 100)
             .Txt("CampoAgrupamento2", 100)
             .Txt("CampoAgrupamento3", 100)
             .Txt("CampoAgrupamento4", 100)
             .Txt("CampoAgrupamento5", 100)
             .Unica({"ChaveCliente"})
             .Unica({"NumeroCartaoPermanente"})
             .Ix({"IdClienteTipo"})
             .Pronta();

    // Personal data and photo of the clients the program keeps itself.
    l << Def("TbClienteNaoIntegrado")
             .Identidade("ChaveCliente")
             .Ref("IdCliente", "TbCliente")
             .Txt("NomeCliente", 50, true)
             .Txt("Login", 15)
             .Txt("Senha", 200)
             .Txt("Sexo", 1)
             .DH("DataNascimento")
             .Txt("RG", 20)
             .Txt("Email", 40)
             .Txt("Fone", 20)
             .Txt("Celular", 20)
             .Txt("Logradouro", 50)
             .Txt("Complemento", 30)
             .Txt("Bairro", 40)
             .Txt("Cidade", 40)
             .Txt("UF", 2)
             .Txt("Cep", 9)
             .Bin("Foto")
             .Unica({"IdCliente"})
             .Ix({"NomeCliente"})
             .Ix({"Login"})
             .Pronta();

    // A rotating card is lent to at most one client, and a client holds at most one.
    l << Def("TbCartaoRotativo")
             .Id("NumeroCartaoRotativo")
             .Int("IdClienteVinculado")
             .Fk("IdClienteVinculado", "TbCliente")
             .Unica({"IdClienteVinculado"})
             .Pronta();

    // An account belongs to a client, or to a rotating card that is not a client's (card 0
    // of the direct sales, visitors' cards). The balance and the consumption of the last day
    // with consumption are kept here and changed only by atomic increments.
    l << Def("TbConta")
             .Identidade("IdConta")
             .Ref("IdCliente", "TbCliente")
             .Ref("NumeroCartaoRotativo", "TbCartaoRotativo")
             .Din("SaldoAtual", true, "0")
             .Col("DataConsumoDiario", T::Data)
             .Din("ValorConsumoDiario", true, "0")
             .Unica({"IdCliente"})
             .Unica({"NumeroCartaoRotativo"})
             .Check("Dono",
                    "\"IdCliente\" IS NOT NULL OR \"NumeroCartaoRotativo\" IS NOT NULL")
             .Pronta();

    l << Def("TbProdutoGrupo")
             .Id("IdProdutoGrupo")
             .Txt("NomeProdutoGrupo", 40)
             .Pronta();

    // CodigoProduto is indexed but not unique, so two products may share a code.
    l << Def("TbProduto")
             .Id("IdProduto")
             .Txt("CodigoProduto", 15)
             .Txt("NomeProduto", 50, true)
             .Txt("TipoProduto", 3, true)
             .Din("ValorPrecoVenda")
             .Txt("DescricaoUnidade", 50)
             .Memo("DescricaoPreparoReceita")
             .Flag("StAtivo", "1")
             .Flag("StProdutoRefeicao")
             .Ref("IdProdutoGrupo", "TbProdutoGrupo")
             .Ix({"CodigoProduto"})
             .Ix({"NomeProduto"})
             .Ix({"IdProdutoGrupo"})
             .Pronta();

    // Stock per product and canteen; QtdeEstoque is changed only by atomic increments.
    l << Def("TbProdutoEstoque")
             .Id("IdProduto")
             .Id("IdCantina")
             .Qtd("QtdeEstoqueMinimo")
             .Qtd("QtdeEstoque", true, "0")
             .Fk("IdProduto", "TbProduto")
             .Fk("IdCantina", "TbCantina")
             .Ix({"IdCantina"})
             .Pronta();

    // Both key parts refer to TbProduto. The Fk on IdProduto comes first and keeps
    // FK_TbProdutoReceita_TbProduto, so the second becomes
    // FK_TbProdutoReceita_TbProduto_IdProdutoPreparado. The check forbids a product from being its
    // own ingredient.
    l << Def("TbProdutoReceita")
             .Id("IdProdutoPreparado")
             .Id("IdProduto")
             .Qtd("QtdeUtilizada", true)
             .Txt("Comentario", 500)
             .Fk("IdProduto", "TbProduto")
             .Fk("IdProdutoPreparado", "TbProduto")
             .Ix({"IdProduto"})
             .Check("Ingrediente", "\"IdProduto\" <> \"IdProdutoPreparado\"")
             .Pronta();

    l << Def("TbFornecedor")
             .Id("IdFornecedor")
             .Txt("NomeFornecedor", 100, true)
             .Txt("Logradouro", 80)
             .Txt("Numero", 15)
             .Txt("Complemento", 15)
             .Txt("Bairro", 40)
             .Txt("Cidade", 40)
             .Txt("Estado", 2)
             .Txt("CEP", 9)
             .Txt("Telefone", 20)
             .Txt("Fax", 20)
             .Ix({"NomeFornecedor"})
             .Pronta();

    l << Def("TbTipoAjusteEstoque")
             .Id("IdTipoAjusteEstoque")
             .Txt("Descricao", 40, true)
             .Pronta();

    // Every register belongs to one required canteen.
    l << Def("TbCaixa")
             .Id("IdCaixa")
             .Ref("IdCantina", "TbCantina", true)
             .Txt("NomeCaixa", 30, true)
             .Flag("StAtivo", "1")
             .Ix({"IdCantina"})
             .Pronta();

    l << Def("TbCaixaUsuario")
             .Id("IdCaixa")
             .Id("IdUsuario")
             .Fk("IdCaixa", "TbCaixa")
             .Fk("IdUsuario", "TbUsuario")
             .Ix({"IdUsuario"})
             .Pronta();

    // The only text primary key. The column is added as a required Txt and then named with Pk,
    // because Id always adds an integer column.
    l << Def("TbCaixaTipoRecebimento")
             .Txt("CdTipoRecebimento", 3, true)
             .Pk({"CdTipoRecebimento"})
             .Txt("NomeTipoRecebimento", 20, true)
             .Flag("StAtivo", "1")
             .Pronta();

    // IdCaixaAberturaAnterior refers to this same table, linking an opening to an earlier one. The
    // two references to TbUsuario get the short and the column-suffixed FK names in the order
    // written.
    l << Def("TbCaixaAbertura")
             .Identidade("IdCaixaAbertura")
             .Ref("IdCaixa", "TbCaixa", true)
             .DH("DataHoraAbertura", true, "{AGORA}")
             .Ref("IdUsuarioAbertura", "TbUsuario", true)
             .DH("DataHoraFechamento")
             .Ref("IdUsuarioFechamento", "TbUsuario")
             .Ref("IdCaixaAberturaAnterior", "TbCaixaAbertura")
             .Ix({"IdCaixa", "IdCaixaAbertura"})
             .Ix({"IdCaixa", "DataHoraAbertura"})
             .Ix({"IdUsuarioAbertura", "DataHoraFechamento"})
             .Ix({"DataHoraFechamento"})
             .Pronta();

    // Balance of one opening per payment type: the initial balance carried over at the
    // opening and the running total of its postings, changed only by atomic increments.
    l << Def("TbCaixaAberturaSaldo")
             .Id("IdCaixaAbertura")
             .Txt("CdTipoRecebimento", 3, true)
             .Pk({"IdCaixaAbertura", "CdTipoRecebimento"})
             .Din("SaldoInicial", true, "0")
             .Din("TotalMovimentado", true, "0")
             .Fk("IdCaixaAbertura", "TbCaixaAbertura")
             .Fk("CdTipoRecebimento", "TbCaixaTipoRecebimento")
             .Pronta();

    // A reversal is a movement of its own that names the movement it reverses.
    l << Def("TbCaixaMovimentacao")
             .Identidade("IdCaixaMovimentacao")
             .Ref("IdCaixaAbertura", "TbCaixaAbertura", true)
             .DH("DataHoraMovimentacao", true, "{AGORA}")
             .Txt("Observacao", 255)
             .Ref("IdCaixaMovimentacaoEstornada", "TbCaixaMovimentacao")
             .Ref("IdUsuarioEstorno", "TbUsuario")
             .Ref("IdUsuarioAutorizacaoEstorno", "TbUsuario")
             .Ix({"IdCaixaAbertura", "DataHoraMovimentacao"})
             .Ix({"IdCaixaMovimentacaoEstornada"})
             .Ix({"DataHoraMovimentacao"})
             .Pronta();

    // CdTipoRecebimento refers to the payment types by their text key. CdCaixaTipoLancamento is a
    // plain three-letter code with no foreign key.
    l << Def("TbCaixaLancamento")
             .Identidade("IdCaixaLancamento")
             .Ref("IdCaixaMovimentacao", "TbCaixaMovimentacao", true)
             .Txt("CdCaixaTipoLancamento", 3, true)
             .Txt("CdTipoRecebimento", 3, true)
             .Din("Valor", true, "0")
             .Txt("CHQ_CodigoBanco", 3)
             .Txt("CHQ_NumeroCheque", 10)
             .Txt("CHQ_SerieCheque", 5)
             .DH("CHQ_DataParaDeposito")
             .Txt("CHQ_NomeTitular", 50)
             .Txt("CHQ_TelefoneTitular", 20)
             .Txt("CHQ_CPFCNPJTitular", 18)
             .Fk("CdTipoRecebimento", "TbCaixaTipoRecebimento")
             .Ix({"IdCaixaMovimentacao"})
             .Ix({"CdTipoRecebimento"})
             .Pronta();

    l << Def("TbLancamentoConsumo")
             .Identidade("IdLancamentoConsumo")
             .Ref("IdConta", "TbConta", true)
             .DH("DataHoraConsumo", true, "{AGORA}")
             .Ref("IdCantina", "TbCantina", true)
             .Int("NumeroCartaoUtilizado")
             .Ref("IdUsuarioAtendente", "TbUsuario")
             .Ref("IdCaixaMovimentacao", "TbCaixaMovimentacao")
             .Din("ValorDesconto", true, "0")
             .Ix({"IdCantina", "DataHoraConsumo"})
             .Ix({"IdConta", "DataHoraConsumo"})
             .Ix({"DataHoraConsumo"})
             .Ix({"IdCaixaMovimentacao"})
             .Ix({"IdUsuarioAtendente"})
             .Pronta();

    l << Def("TbLancamentoConsumoItem")
             .Identidade("IdLancamentoConsumoItem")
             .Ref("IdLancamentoConsumo", "TbLancamentoConsumo", true)
             .Ref("IdProduto", "TbProduto", true)
             .Qtd("Quantidade", true)
             .Din("PrecoUnitario")
             .Ix({"IdLancamentoConsumo"})
             .Ix({"IdProduto"})
             .Pronta();

    // Unlike the other movement tables, its key is supplied rather than generated. It has two
    // references to TbCantina, so the destination one is named
    // FK_TbProdutoMovimentacao_TbCantina_Transf_IdCantinaDestino.
    l << Def("TbProdutoMovimentacao")
             .Id("IdProdutoMovimentacao")
             .Ref("IdCantina", "TbCantina", true)
             .DH("Datahora", true, "{AGORA}")
             .Ref("IdUsuario", "TbUsuario", true)
             .Txt("Comentario", 250)
             .Flag("StMovimentacaoConcluida")
             .Txt("TipoMovimentacao", 3, true)
             .Ref("Entrada_IdFornecedor", "TbFornecedor")
             .Ref("Transf_IdCantinaDestino", "TbCantina")
             .Ref("IdCaixaMovimentacao", "TbCaixaMovimentacao")
             .Ix({"IdCantina", "TipoMovimentacao", "Datahora"})
             .Ix({"Datahora"})
             .Ix({"IdUsuario"})
             .Ix({"IdCaixaMovimentacao"})
             .Pronta();

    l << Def("TbProdutoMovimentacaoItem")
             .Id("IdProdutoMovimentacaoItem")
             .Ref("IdProdutoMovimentacao", "TbProdutoMovimentacao", true)
             .Ref("IdProduto", "TbProduto", true)
             .Qtd("Quantidade", true)
             .Din("Entrada_Devolucao_ValorUnitario")
             .Ref("Ajuste_IdTipoAjusteEstoque", "TbTipoAjusteEstoque")
             .Ix({"IdProdutoMovimentacao"})
             .Ix({"IdProduto"})
             .Pronta();

    // All three source references are nullable, and nothing in this table requires any of them to
    // be set. Only the account and the value are required.
    l << Def("TbLancamentoCredito")
             .Identidade("IdLancamentoCredito")
             .Ref("IdConta", "TbConta", true)
             .Ref("IdCaixaMovimentacao", "TbCaixaMovimentacao")
             .Ref("IdLancamentoConsumo", "TbLancamentoConsumo")
             .Ref("IdProdutoMovimentacao", "TbProdutoMovimentacao")
             .Din("Valor", true)
             .DH("DataHoraLancamento", true, "{AGORA}")
             .Ix({"IdConta", "DataHoraLancamento"})
             .Ix({"DataHoraLancamento"})
             .Ix({"IdCaixaMovimentacao"})
             .Ix({"IdLancamentoConsumo"})
             .Ix({"IdProdutoMovimentacao"})
             .Pronta();

    // Defaults are kept as SQL text, so 'CAN' carries its quotes. fnRelatorioCategorizado displays
    // that module as Cantina.
    l << Def("TbRelatorio")
             .Id("IdRelatorio")
             .Txt("CdRelatorio", 40)
             .Txt("NomeRelatorio", 100, true)
             .Txt("Formato", 3, true)
             .Bin("Conteudo", true)
             .Flag("StModelo")
             .Txt("Modulo", 3, true, "'CAN'")
             .Txt("Versao", 7)
             .Txt("ListaUnidadeVisivel", 1000)
             .Txt("ListaUnidadeNaoVisivel", 1000)
             .Txt("ListaCategoria", 1000)
             .DH("DataRelatorio")
             .Unica({"CdRelatorio"})
             .Ix({"NomeRelatorio"})
             .Pronta();

    // As with the groups, IdFuncionalidade carries no foreign key.
    l << Def("TbRelatorioFuncionalidade")
             .Id("IdRelatorio")
             .Id("IdFuncionalidade")
             .Fk("IdRelatorio", "TbRelatorio")
             .Ix({"IdFuncionalidade"})
             .Pronta();

    // Tipo defaults to the literal 'C', and there is one flag per weekday, all 0 unless set.
    l << Def("TbBackupAgendamento")
             .Id("IdBackupAgendamento")
             .Int("Hora", true)
             .Txt("Tipo", 1, true, "'C'")
             .Flag("StDiaSEG")
             .Flag("StDiaTER")
             .Flag("StDiaQUA")
             .Flag("StDiaQUI")
             .Flag("StDiaSEX")
             .Flag("StDiaSAB")
             .Flag("StDiaDOM")
             .Pronta();

    return l;
}

// Views in neutral SQL. vwConta comes before vwLancamentoConsumo, which joins it.
QList<Visao> VisoesPasso1()
{
    QList<Visao> v;

    // One row per account. A client's account shows the rotating card lent to the client;
    // a card's own account shows that card. The daily counters count only when they are of
    // today; the remaining value is empty when no positive limit applies.
    v << Visao{QStringLiteral("vwConta"), QStringLiteral(R"SQL(
SELECT  ct."IdConta",
        ct."IdCliente",
        COALESCE(ct."NumeroCartaoRotativo", cr."NumeroCartaoRotativo") AS "NumeroCartaoRotativo",
        ct."SaldoAtual",
        CASE WHEN ct."IdCliente" IS NULL THEN ct."NumeroCartaoRotativo"
             ELSE COALESCE(c."NumeroCartaoPermanente", cr."NumeroCartaoRotativo") END AS "NumeroCartao",
        CAST(CASE WHEN ct."IdCliente" IS NOT NULL THEN COALESCE(n."NomeCliente", c."ChaveCliente")
                  WHEN ct."NumeroCartaoRotativo" = 0 THEN 'Venda direta'
                  ELSE 'Cartão rotativo ' || CAST(ct."NumeroCartaoRotativo" AS VARCHAR(12))
             END AS VARCHAR(50)) AS "ContaDescricao",
        c."IdClienteTipo",
        COALESCE(t."StPermiteSaldoNegativo", 0) AS "ClienteTipo_StPermiteSaldoNegativo",
        c."Observacoes" AS "Cliente_Observacoes",
        CASE WHEN ct."DataConsumoDiario" = {HOJE} THEN ct."ValorConsumoDiario" ELSE 0 END
            AS "ValorConsumidoHoje",
        COALESCE(c."ValorMaximoConsumoDiario", t."ValorMaximoConsumoDiario") AS "ValorLimiteConsumoDiario",
        CASE WHEN COALESCE(c."ValorMaximoConsumoDiario", t."ValorMaximoConsumoDiario") > 0
             THEN COALESCE(c."ValorMaximoConsumoDiario", t."ValorMaximoConsumoDiario")
                  - CASE WHEN ct."DataConsumoDiario" = {HOJE} THEN ct."ValorConsumoDiario" ELSE 0 END
        END AS "ValorLimiteConsumoDiarioRestante"
FROM    "TbConta" ct
LEFT    JOIN "TbCliente" c ON c."IdCliente" = ct."IdCliente"
LEFT    JOIN "TbClienteTipo" t ON t."IdClienteTipo" = c."IdClienteTipo"
LEFT    JOIN "TbClienteNaoIntegrado" n ON n."IdCliente" = ct."IdCliente"
LEFT    JOIN "TbCartaoRotativo" cr ON cr."IdClienteVinculado" = ct."IdCliente"
)SQL")};

    // The INNER JOIN on the client type loses no client, because IdClienteTipo is a required
    // reference. The personal columns are NULL for clients without a TbClienteNaoIntegrado row.
    v << Visao{QStringLiteral("vwCliente"), QStringLiteral(R"SQL(
SELECT  c."IdCliente", c."ChaveCliente", c."IdClienteTipo",
        n."NomeCliente", n."Login", n."Senha", n."Sexo", n."DataNascimento", n."RG", n."Email",
        n."Fone", n."Celular", n."Logradouro", n."Complemento", n."Bairro", n."Cidade", n."UF", n."Cep",
        c."ValorMaximoConsumoDiario", c."NumeroCartaoPermanente", c."PercentualDescontoAutomatico",
        c."Observacoes", c."CampoAgrupamento1", c."CampoAgrupamento2", c."CampoAgrupamento3",
        c."CampoAgrupamento4", c."CampoAgrupamento5",
        t."NomeClienteTipo",
        t."StPermiteSaldoNegativo" AS "ClienteTipo_StPermiteSaldoNegativo",
        t."ValorMaximoConsumoDiario" AS "ClienteTipo_ValorMaximoConsumoDiario",
        n."Foto"
FROM    "TbCliente" c
INNER   JOIN "TbClienteTipo" t ON t."IdClienteTipo" = c."IdClienteTipo"
LEFT    JOIN "TbClienteNaoIntegrado" n ON n."IdCliente" = c."IdCliente"
)SQL")};

    // Visitor: a card of nobody that holds money on its own account; such a card is not
    // offered for linking until its balance is settled.
    v << Visao{QStringLiteral("vwCartaoRotativo"), QStringLiteral(R"SQL(
SELECT  cr."NumeroCartaoRotativo",
        cr."IdClienteVinculado",
        n."NomeCliente",
        CASE WHEN cr."IdClienteVinculado" IS NOT NULL THEN COALESCE(cc."SaldoAtual", 0)
             ELSE COALESCE(cp."SaldoAtual", 0) END AS "SaldoAtual",
        CASE WHEN cr."IdClienteVinculado" IS NOT NULL THEN 1 ELSE 0 END AS "StClienteVinculado",
        CASE WHEN cr."IdClienteVinculado" IS NULL AND COALESCE(cp."SaldoAtual", 0) = 0 THEN 1 ELSE 0 END
            AS "StClienteNaoVinculado",
        CASE WHEN cr."IdClienteVinculado" IS NULL AND COALESCE(cp."SaldoAtual", 0) <> 0 THEN 1 ELSE 0 END
            AS "StClienteVisitante",
        CAST(CASE WHEN cr."IdClienteVinculado" IS NOT NULL THEN COALESCE(n."NomeCliente", cl."ChaveCliente")
                  WHEN COALESCE(cp."SaldoAtual", 0) <> 0 THEN 'Visitante'
                  WHEN cr."NumeroCartaoRotativo" = 0 THEN 'Venda direta'
                  ELSE '(Cartão não vinculado)'
             END AS VARCHAR(50)) AS "NomeCartaoRotativoAmigavel"
FROM    "TbCartaoRotativo" cr
LEFT    JOIN "TbCliente" cl ON cl."IdCliente" = cr."IdClienteVinculado"
LEFT    JOIN "TbClienteNaoIntegrado" n ON n."IdCliente" = cr."IdClienteVinculado"
LEFT    JOIN "TbConta" cc ON cc."IdCliente" = cr."IdClienteVinculado"
LEFT    JOIN "TbConta" cp ON cp."NumeroCartaoRotativo" = cr."NumeroCartaoRotativo"
)SQL")};

    // Only the latest opening of each register is shown, chosen by the highest IdCaixaAbertura.
    // StCaixaAberto is 1 when that opening has no closing time, and 0 when it is closed or the
    // register was never opened.
    v << Visao{QStringLiteral("vwCaixa"), QStringLiteral(R"SQL(
SELECT  c."IdCaixa", c."IdCantina", c."NomeCaixa", c."StAtivo",
        ca."IdCaixaAbertura", ca."DataHoraAbertura", ca."DataHoraFechamento", ca."IdUsuarioAbertura",
        u."NomeUsuario",
        CASE WHEN ca."IdCaixaAbertura" IS NOT NULL AND ca."DataHoraFechamento" IS NULL THEN 1 ELSE 0 END
            AS "StCaixaAberto"
FROM    "TbCaixa" c
LEFT    JOIN "TbCaixaAbertura" ca ON ca."IdCaixaAbertura" =
            ( SELECT MAX(x."IdCaixaAbertura") FROM "TbCaixaAbertura" x WHERE x."IdCaixa" = c."IdCaixa" )
LEFT    JOIN "TbUsuario" u ON u."IdUsuario" = ca."IdUsuarioAbertura"
)SQL")};

    // SitEstorno: 1 for a movement that was reversed, 2 for the reversal itself.
    v << Visao{QStringLiteral("vwCaixaMovimentacao"), QStringLiteral(R"SQL(
SELECT  cm."IdCaixaMovimentacao", cm."IdCaixaAbertura", cm."DataHoraMovimentacao",
        cm."IdCaixaMovimentacaoEstornada", cm."IdUsuarioEstorno", cm."IdUsuarioAutorizacaoEstorno",
        CASE WHEN cm."IdCaixaMovimentacaoEstornada" IS NOT NULL THEN 2
             WHEN EXISTS ( SELECT 1 FROM "TbCaixaMovimentacao" e
                           WHERE e."IdCaixaMovimentacaoEstornada" = cm."IdCaixaMovimentacao" ) THEN 1
             ELSE 0 END AS "SitEstorno",
        cm."Observacao"
FROM    "TbCaixaMovimentacao" cm
)SQL")};

    // SaldoAtual is computed, never stored: for example, an initial 50 plus 12.5 moved shows 62.5.
    v << Visao{QStringLiteral("vwCaixaSaldo"), QStringLiteral(R"SQL(
SELECT  s."IdCaixaAbertura", s."CdTipoRecebimento", tr."NomeTipoRecebimento",
        s."SaldoInicial", s."TotalMovimentado",
        s."SaldoInicial" + s."TotalMovimentado" AS "SaldoAtual"
FROM    "TbCaixaAberturaSaldo" s
INNER   JOIN "TbCaixaTipoRecebimento" tr ON tr."CdTipoRecebimento" = s."CdTipoRecebimento"
)SQL")};

    // ValorTotal sums quantity times unit price over the items and is 0 when there are none.
    // ValorDesconto comes apart and is not subtracted. Both inner joins follow required
    // references, so no consumption is dropped.
    v << Visao{QStringLiteral("vwLancamentoConsumo"), QStringLiteral(R"SQL(
SELECT  lc."IdLancamentoConsumo", lc."IdConta", lc."DataHoraConsumo", lc."IdCantina",
        lc."NumeroCartaoUtilizado", lc."IdUsuarioAtendente",
        vc."ContaDescricao", can."NomeCantina", u."NomeUsuario", lc."IdCaixaMovimentacao",
        COALESCE(( SELECT SUM(i."Quantidade" * i."PrecoUnitario") FROM "TbLancamentoConsumoItem" i
                   WHERE i."IdLancamentoConsumo" = lc."IdLancamentoConsumo" ), 0) AS "ValorTotal",
        CAST(( SELECT COUNT(*) FROM "TbLancamentoConsumoItem" i
               WHERE i."IdLancamentoConsumo" = lc."IdLancamentoConsumo" ) AS INTEGER) AS "QtdeItens",
        lc."ValorDesconto"
FROM    "TbLancamentoConsumo" lc
INNER   JOIN "vwConta" vc ON vc."IdConta" = lc."IdConta"
INNER   JOIN "TbCantina" can ON can."IdCantina" = lc."IdCantina"
LEFT    JOIN "TbUsuario" u ON u."IdUsuario" = lc."IdUsuarioAtendente"
)SQL")};

    // Items whose unit value is NULL add nothing to ValorTotal, because their product is NULL and
    // SUM skips it. They still count in QtdeItens.
    v << Visao{QStringLiteral("VwProdutoMovimentacao"), QStringLiteral(R"SQL(
SELECT  pm."IdProdutoMovimentacao", pm."IdCantina", pm."Datahora", pm."IdUsuario", pm."Comentario",
        pm."StMovimentacaoConcluida", pm."TipoMovimentacao", pm."Entrada_IdFornecedor",
        pm."Transf_IdCantinaDestino", pm."IdCaixaMovimentacao",
        c."NomeCantina", u."NomeUsuario", u."Login",
        f."NomeFornecedor" AS "Entrada_NomeFornecedor",
        cd."NomeCantina" AS "Transf_NomeCantinaDestino",
        CAST(( SELECT COUNT(*) FROM "TbProdutoMovimentacaoItem" i
               WHERE i."IdProdutoMovimentacao" = pm."IdProdutoMovimentacao" ) AS INTEGER) AS "QtdeItens",
        COALESCE(( SELECT SUM(i."Quantidade" * i."Entrada_Devolucao_ValorUnitario")
                   FROM "TbProdutoMovimentacaoItem" i
                   WHERE i."IdProdutoMovimentacao" = pm."IdProdutoMovimentacao" ), 0) AS "ValorTotal"
FROM    "TbProdutoMovimentacao" pm
INNER   JOIN "TbCantina" c ON c."IdCantina" = pm."IdCantina"
LEFT    JOIN "TbUsuario" u ON u."IdUsuario" = pm."IdUsuario"
LEFT    JOIN "TbFornecedor" f ON f."IdFornecedor" = pm."Entrada_IdFornecedor"
LEFT    JOIN "TbCantina" cd ON cd."IdCantina" = pm."Transf_IdCantinaDestino"
)SQL")};

    // The names live in the client's catalogue; an empty name lets the client drop rows of
    // numbers that are no longer in it.
    v << Visao{QStringLiteral("VwFuncionalidadeGrupo"), QStringLiteral(R"SQL(
SELECT  fg."IdFuncionalidade", fg."IdGrupo",
        CAST('' AS VARCHAR(300)) AS "NomeFuncionalidade",
        fg."TipoAcesso"
FROM    "TbFuncionalidadeGrupo" fg
)SQL")};

    // Rows flagged StExcluido = 1 are hidden from both audit views.
    v << Visao{QStringLiteral("VwAuditoria"), QStringLiteral(R"SQL(
SELECT  l."IdLog", l."Tabela", l."IdUsuario", l."Operacao", l."DataHora",
        l."ValorChave1", l."ValorChave2", l."ValorChave3", l."ValorChave4", l."ValorChave5",
        l."TextoLog" AS "DescricaoOperacao"
FROM    "TbLog" l
WHERE   l."StExcluido" = 0
)SQL")};

    // When ChaveDescricao is NULL, the text falls back to the table name and the first key value,
    // for example "TbGrupo: 3", or just "TbGrupo: " when that key is NULL too.
    v << Visao{QStringLiteral("VwAuditoriaDescricao"), QStringLiteral(R"SQL(
SELECT  l."IdLog", l."Tabela", l."IdUsuario", l."Operacao", l."DataHora",
        l."ValorChave1", l."ValorChave2", l."ValorChave3", l."ValorChave4", l."ValorChave5",
        l."TextoLog" AS "DescricaoOperacao",
        u."Login", u."NomeUsuario",
        CAST(COALESCE(l."ChaveDescricao", l."Tabela" || ': ' || COALESCE(l."ValorChave1", ''))
             AS VARCHAR(299)) AS "ChaveDescricao"
FROM    "TbLog" l
LEFT    JOIN "TbUsuario" u ON u."IdUsuario" = l."IdUsuario"
WHERE   l."StExcluido" = 0
)SQL")};

    // One row per report and category: each "#…#" of ListaCategoria, "Relatórios
    // personalizados" for the school's own reports and "Todos" for every report.
    v << Visao{QStringLiteral("fnRelatorioCategorizado"), QStringLiteral(R"SQL(
WITH RECURSIVE "Partes" ("IdRelatorio", "Parte", "Resto") AS (
        SELECT  r."IdRelatorio", CAST('' AS TEXT), CAST(r."ListaCategoria" || '#' AS TEXT)
        FROM    "TbRelatorio" r
        WHERE   r."ListaCategoria" IS NOT NULL
        UNION   ALL
        SELECT  p."IdRelatorio",
                CAST(substr(p."Resto", 1, {INSTR}(p."Resto", '#') - 1) AS TEXT),
                CAST(substr(p."Resto", {INSTR}(p."Resto", '#') + 1) AS TEXT)
        FROM    "Partes" p
        WHERE   p."Resto" <> ''
),
"Categorias" ("IdRelatorio", "Categoria") AS (
        SELECT  p."IdRelatorio", TRIM(p."Parte") FROM "Partes" p WHERE TRIM(p."Parte") NOT IN ('', ',')
        UNION
        SELECT  r."IdRelatorio", 'Relatórios personalizados' FROM "TbRelatorio" r WHERE r."StModelo" = 0
        UNION
        SELECT  r."IdRelatorio", 'Todos' FROM "TbRelatorio" r
)
SELECT  r."IdRelatorio", r."CdRelatorio",
        CAST(CASE WHEN r."StModelo" = 0 THEN r."NomeRelatorio" || ' (Personalizado)'
                  ELSE r."NomeRelatorio" END AS VARCHAR(120)) AS "NomeRelatorio",
        r."Formato", r."StModelo", r."Modulo",
        CAST(CASE WHEN r."Modulo" = 'CAN' THEN 'Cantina' ELSE r."Modulo" END AS VARCHAR(15))
            AS "ModuloDescricao",
        CAST({TAMANHO_BINARIO}(r."Conteudo") AS INTEGER) AS "Tamanho",
        r."Versao", r."ListaUnidadeVisivel", r."ListaUnidadeNaoVisivel", r."ListaCategoria",
        r."DataRelatorio",
        CAST(k."Categoria" AS VARCHAR(200)) AS "Categoria"
FROM    "TbRelatorio" r
INNER   JOIN "Categorias" k ON k."IdRelatorio" = r."IdRelatorio"
)SQL")};

    return v;
}

// Shared text for a database this system does not recognise. Each caller throws it before any step
// runs.
QString MensagemBancoEstranho()
{
    return QStringLiteral("O banco de dados não foi criado por este sistema; nada foi alterado.");
}

// Quotes are added only for PostgreSQL, where unquoted names fold to lower case and would miss the
// mixed-case objects. SQLite gets the bare name.
QString Ident(const QString& nome, TMotor motor)
{
    return motor == TMotor::PostgreSQL ? QLatin1Char('"') + nome + QLatin1Char('"') : nome;
}

// On PostgreSQL the lookup is limited to the current schema. The name is compared exactly as
// stored, which is the mixed-case form. A catalogue error throws instead of reporting the table as
// absent.
bool ExisteTabela(const QSqlDatabase& db, TMotor motor, const QString& nome)
{
    QSqlQuery q(db);
    if (motor == TMotor::SQLite) {
        q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    } else {
        q.prepare(QStringLiteral("SELECT 1 FROM information_schema.tables "
                                 "WHERE table_schema = current_schema() AND table_name = ?"));
    }
    q.addBindValue(nome);
    if (!q.exec())
        throw EKelvora(QStringLiteral("Não foi possível ler o catálogo do banco de dados: %1")
                           .arg(q.lastError().text()));
    return q.next();
}

// On SQLite, every object outside SQLite's own counts: tables, indexes, views and triggers. On
// PostgreSQL, only tables, views, materialized views, partitioned and foreign tables and sequences
// of the current schema count. Empty means a count of zero.
bool BancoVazio(const QSqlDatabase& db, TMotor motor)
{
    QSqlQuery q(db);
    const QString sql = motor == TMotor::SQLite
        ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'")
        : QStringLiteral("SELECT COUNT(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                         "WHERE n.nspname = current_schema() AND c.relkind IN ('r','v','m','p','f','S')");
    if (!q.exec(sql) || !q.next())
        throw EKelvora(QStringLiteral("Não foi possível ler o catálogo do banco de dados: %1")
                           .arg(q.lastError().text()));
    return q.value(0).toLongLong() == 0;
}

// A schema step: its number, the description recorded in TbVersaoEsquema, and a function that
// yields its statements for an engine.
struct Passo
{
    int Numero;
    QString Descricao;
    QStringList (*Instrucoes)(TMotor);
};

QStringList InstrucoesPasso1(TMotor motor)
{
    // Statement order: the generated objects of the model, then the engine's extras, then the seed
    // rows translated from neutral SQL.
    QStringList l = motor == TMotor::SQLite ? GerarSQLite(ModeloPasso1()) : GerarPostgres(ModeloPasso1());
    l += motor == TMotor::SQLite ? ExtrasPasso1SQLite() : ExtrasPasso1Postgres();
    for (const QString& s : DadosIniciaisPasso1())
        l << TraduzirNeutro(s, motor);
    return l;
}

// The audit trail over the tables of step 1; a later step that adds a table adds its triggers.
QStringList InstrucoesPasso2(TMotor motor)
{
    // The triggers arrive only in this step, so the seed rows inserted by step 1 leave no trail.
    return motor == TMotor::SQLite ? TrilhaAuditoriaSQLite(ModeloPasso1())
                                   : TrilhaAuditoriaPostgres(ModeloPasso1());
}

// The steps of the schema, in order. A released step is never edited: every change of the
// schema is a new step appended at the end, which upgrades the databases already in use.
const QList<Passo>& Passos()
{
    // Built once. UltimoPasso reads the last entry and Atualizar compares each number with the
    // installed one, so the numbers must rise along the list.
    static const QList<Passo> passos = {
        {1, QStringLiteral("Criação do esquema da geração 1001"), &InstrucoesPasso1},
        {2, QStringLiteral("Trilha de auditoria"), &InstrucoesPasso2},
    };
    return passos;
}

// The message carries the step number, the description, the engine's error and the failing
// statement trimmed. The first arg fills %1 and the three-argument arg fills %2 to %4.
void Executar(QSqlQuery& q, const QString& sql, const Passo& passo)
{
    if (!q.exec(sql))
        throw EKelvora(QStringLiteral("Falha ao aplicar o passo %1 do esquema do banco de dados "
                                      "(%2):\n%3\n\n%4")
                           .arg(passo.Numero)
                           .arg(passo.Descricao, q.lastError().text(), sql.trimmed()));
}

// A step's statements and its TbVersaoEsquema row commit together, so a failure leaves neither the
// objects nor the record. The catch rolls back and rethrows whatever was thrown, including a
// failed insert or commit.
void AplicarPasso(QSqlDatabase& db, TMotor motor, const Passo& passo)
{
    if (!db.transaction())
        throw EKelvora(QStringLiteral("Não foi possível iniciar a transação do passo %1: %2")
                           .arg(passo.Numero)
                           .arg(db.lastError().text()));
    try {
        // One query object is reused for every statement. Executar throws at the first failure, so
        // the rest are not run.
        QSqlQuery q(db);
        for (const QString& sql : passo.Instrucoes(motor))
            Executar(q, sql, passo);
        QSqlQuery r(db);
        // The step is recorded only after all its statements have succeeded. DataHora takes its
        // column default.
        r.prepare(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                      .arg(Ident(QStringLiteral("TbVersaoEsquema"), motor),
                           Ident(QStringLiteral("Passo"), motor),
                           Ident(QStringLiteral("Descricao"), motor)));
        r.addBindValue(passo.Numero);
        r.addBindValue(passo.Descricao);
        if (!r.exec())
            throw EKelvora(QStringLiteral("Não foi possível registrar o passo %1: %2")
                               .arg(passo.Numero)
                               .arg(r.lastError().text()));
        if (!db.commit())
            throw EKelvora(QStringLiteral("Não foi possível concluir o passo %1: %2")
                               .arg(passo.Numero)
                               .arg(db.lastError().text()));
    } catch (...) {
        // The result of the rollback is ignored, so the original exception is the one that
        // propagates.
        db.rollback();
        throw;
    }
}

// Steps may add columns and objects but the version number only moves forward.
void RegistrarVersaoBancoDados(QSqlDatabase& db, TMotor motor)
{
    // Updates every row, which the table's check limits to one. The WHERE never lowers the value:
    // with a constant of 8, a stored 10 stays 10, while NULL or 5 becomes 8. With no row at all,
    // the update succeeds and changes nothing.
    QSqlQuery q(db);
    const QString coluna = Ident(QStringLiteral("AtualizadorVersaoBD"), motor);
    q.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 IS NULL OR %2 < ?")
                  .arg(Ident(QStringLiteral("TbParametroGlobal"), motor), coluna));
    q.addBindValue(AtualizadorEsquema::VersaoBancoDados);
    q.addBindValue(AtualizadorEsquema::VersaoBancoDados);
    if (!q.exec())
        throw EKelvora(QStringLiteral("Não foi possível registrar a versão do banco de dados: %1")
                           .arg(q.lastError().text()));
}

} // namespace

// Built on the first call under C++ static-local initialisation. If Finalizar throws, the
// exception propagates and the next call builds the model again.
const Modelo& ModeloPasso1()
{
    static const Modelo modelo = [] {
        Modelo m;
        m.Tabelas = TabelasPasso1();
        m.Visoes = VisoesPasso1();
        Finalizar(m);
        return m;
    }();
    return modelo;
}

// Plain textual replacement. On SQLite every double quote is then removed, so "TbConta"."IdConta"
// becomes TbConta.IdConta. PostgreSQL keeps the quotes, which preserve the mixed case. Both
// engines read today and now as local time.
QString TraduzirNeutro(const QString& sql, TMotor motor)
{
    QString r = sql;
    if (motor == TMotor::SQLite) {
        r.replace(QStringLiteral("{HOJE}"), QStringLiteral("date('now','localtime')"));
        r.replace(QStringLiteral("{AGORA}"), QStringLiteral("datetime('now','localtime')"));
        r.replace(QStringLiteral("{INSTR}"), QStringLiteral("instr"));
        r.replace(QStringLiteral("{TAMANHO_BINARIO}"), QStringLiteral("length"));
        // Identifiers are plain words; no literal of the schema holds a double quote.
        r.remove(QLatin1Char('"'));
    } else {
        r.replace(QStringLiteral("{HOJE}"), QStringLiteral("CURRENT_DATE"));
        r.replace(QStringLiteral("{AGORA}"), QStringLiteral("LOCALTIMESTAMP"));
        r.replace(QStringLiteral("{INSTR}"), QStringLiteral("strpos"));
        r.replace(QStringLiteral("{TAMANHO_BINARIO}"), QStringLiteral("octet_length"));
    }
    return r;
}

namespace {

// Neutral SQL of a column's value as text, on the given row (NEW or OLD).
QString TextoColuna(const QString& linha, const QString& coluna)
{
    // Example: ("NEW", "IdGrupo") gives CAST(NEW."IdGrupo" AS TEXT). The quotes are stripped later
    // for SQLite.
    return QStringLiteral("CAST(%1.\"%2\" AS TEXT)").arg(linha, coluna);
}

// A password is never copied into the trail, not even scrambled.
bool ColunaSigilosa(const Coluna& c)
{
    // Any column whose name contains Senha counts, with a case-sensitive match, so the password
    // columns of TbUsuario and TbClienteNaoIntegrado are both covered.
    return c.Nome.contains(QStringLiteral("Senha"));
}

// "Coluna: antigo -> novo" for every changed column, joined by "; ".
QString DescricaoAlteracao(const Tabela& t, TMotor motor)
{
    // SQLite's IS NOT and PostgreSQL's IS DISTINCT FROM both compare NULL as a value, so a change
    // from NULL to a value, or back, counts as a change.
    const QString diferente =
        motor == TMotor::SQLite ? QStringLiteral("IS NOT") : QStringLiteral("IS DISTINCT FROM");
    QStringList partes;
    for (const Coluna& c : t.Colunas) {
        // Binary columns are left out of the update text entirely, even when they change.
        if (c.Tipo == TipoColuna::Binario)
            continue;
        const QString mudou = QStringLiteral("OLD.\"%1\" %2 NEW.\"%1\"").arg(c.Nome, diferente);
        const QString texto =
            ColunaSigilosa(c)
                ? QStringLiteral("'; %1: (alterada)'").arg(c.Nome)
                : QStringLiteral("'; %1: ' || COALESCE(%2, '') || ' -> ' || COALESCE(%3, '')")
                      .arg(c.Nome, TextoColuna(QStringLiteral("OLD"), c.Nome),
                           TextoColuna(QStringLiteral("NEW"), c.Nome));
        // Each piece starts with "; " and is an empty string when the column did not change, so
        // the concatenation is never NULL.
        partes << QStringLiteral("CASE WHEN %1 THEN %2 ELSE '' END").arg(mudou, texto);
    }
    // SUBSTR from position 3 drops the leading "; " of the first changed column. For example,
    // NomeGrupo going from A to B gives "NomeGrupo: A -> B". With nothing changed, the result is
    // an empty string.
    return QStringLiteral("SUBSTR(%1, 3)").arg(partes.join(QStringLiteral("\n        || ")));
}

// "Coluna: valor" for the filled columns of an inserted or deleted row; long texts, binaries
// and passwords stay out to keep it short.
QString DescricaoLinha(const Tabela& t, const QString& linha)
{
    QStringList partes;
    for (const Coluna& c : t.Colunas) {
        if (c.Tipo == TipoColuna::Binario || c.Tipo == TipoColuna::TextoLongo || ColunaSigilosa(c))
            continue;
        // A NULL column adds nothing, so no COALESCE is needed and the text lists only the filled
        // columns.
        partes << QStringLiteral("CASE WHEN %1.\"%2\" IS NULL THEN '' ELSE '; %2: ' || %3 END")
                      .arg(linha, c.Nome, TextoColuna(linha, c.Nome));
    }
    // The same SUBSTR trick removes the separator in front of the first filled column.
    return QStringLiteral("SUBSTR(%1, 3)").arg(partes.join(QStringLiteral("\n        || ")));
}

// Wraps a text as an SQL literal and doubles any inner single quote: it's becomes 'it''s'.
QString Literal(const QString& texto)
{
    QString t = texto;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Tables whose changes are no business of the trail.
const QStringList& TabelasNaoAuditadas()
{
    static const QStringList nomes = {QStringLiteral("TbLog"), QStringLiteral("TbVersaoEsquema"),
                                      QStringLiteral("TbCache"), QStringLiteral("TbControleVersao2")};
    return nomes;
}

} // namespace

// Keeps model order. Every table of the model is listed except the four in TabelasNaoAuditadas.
QStringList TabelasAuditadas(const Modelo& modelo)
{
    QStringList l;
    for (const Tabela& t : modelo.Tabelas)
        if (!TabelasNaoAuditadas().contains(t.Nome))
            l << t.Nome;
    return l;
}

// Picks the column that describes a row in the trail. The first choice is Nome plus the table name
// without its first two characters (TbGrupo gives NomeGrupo). Next comes the first text column
// starting with Nome, in declaration order (TbClienteNaoIntegrado gives NomeCliente), then a text
// Descricao (TbTipoAjusteEstoque). The result is empty when none exists, as for TbCliente.
QString ColunaDescricaoAuditoria(const Tabela& tabela)
{
    const QString propria = QStringLiteral("Nome") + tabela.Nome.mid(2);
    if (tabela.BuscarColuna(propria))
        return propria;
    for (const Coluna& c : tabela.Colunas)
        if (c.Tipo == TipoColuna::Texto && c.Nome.startsWith(QStringLiteral("Nome")))
            return c.Nome;
    const Coluna* descricao = tabela.BuscarColuna(QStringLiteral("Descricao"));
    if (descricao && descricao->Tipo == TipoColuna::Texto)
        return descricao->Nome;
    return {};
}

QString InsercaoAuditoria(const Tabela& tabela, QChar operacao, TMotor motor)
{
    // A 'D' row reads OLD; any other operation reads NEW.
    const QString linha = operacao == QLatin1Char('D') ? QStringLiteral("OLD") : QStringLiteral("NEW");
    QStringList chaves;
    QStringList textosChave;
    for (const QString& k : tabela.ChavePrimaria) {
        // Keys beyond the fifth are dropped, since TbLog has five key columns. The loop pads the
        // unused ones with NULL.
        if (chaves.size() == 5)
            break;
        chaves << QStringLiteral("SUBSTR(%1, 1, 50)").arg(TextoColuna(linha, k));
        textosChave << TextoColuna(linha, k);
    }
    while (chaves.size() < 5)
        chaves << QStringLiteral("NULL");
    // Example for TbUsuarioGrupo: 'TbUsuarioGrupo: ' joined to both key texts with ', ' between
    // them, giving "TbUsuarioGrupo: 3, 7".
    QString chaveDescricao = Literal(tabela.Nome + QStringLiteral(": ")) + QStringLiteral(" || ")
                             + textosChave.join(QStringLiteral(" || ', ' || "));
    const QString nome = ColunaDescricaoAuditoria(tabela);
    if (!nome.isEmpty())
        chaveDescricao = QStringLiteral("COALESCE(%1, %2)").arg(TextoColuna(linha, nome), chaveDescricao);
    const QString descricao =
        operacao == QLatin1Char('U') ? DescricaoAlteracao(tabela, motor) : DescricaoLinha(tabela, linha);
    // FnUsuarioAtual() supplies the acting user. StExcluido starts at 0, so the row shows in both
    // audit views. ChaveDescricao is cut to its 299-character column.
    const QString sql =
        QStringLiteral("INSERT INTO \"TbLog\" (\"Tabela\", \"IdUsuario\", \"Operacao\", \"ValorChave1\", "
                       "\"ValorChave2\", \"ValorChave3\", \"ValorChave4\", \"ValorChave5\", "
                       "\"ChaveDescricao\", \"TextoLog\", \"StExcluido\")\n"
                       "    VALUES (%1, \"FnUsuarioAtual\"(), '%2', %3,\n"
                       "        SUBSTR(%4, 1, 299),\n"
                       "        %5, 0)")
            .arg(Literal(tabela.Nome), QString(operacao), chaves.join(QStringLiteral(", ")), chaveDescricao,
                 descricao);
    // Translated as a whole, so on SQLite the quotes around the OLD and NEW column references are
    // stripped along with the rest.
    return TraduzirNeutro(sql, motor);
}

namespace {

QString TipoRecebimento(const QString& codigo, const QString& nome)
{
    // The neutral insert of one active payment type; code and name are placed inside the quotes as
    // given.
    return QStringLiteral("INSERT INTO \"TbCaixaTipoRecebimento\" (\"CdTipoRecebimento\", "
                          "\"NomeTipoRecebimento\", \"StAtivo\") VALUES ('%1', '%2', 1)")
        .arg(codigo, nome);
}

} // namespace

// Rows that step 1 inserts once its objects exist, in neutral SQL: the single parameter row with
// its version values and the first three grouping titles, the single cache row, and the payment
// types.
QStringList DadosIniciaisPasso1()
{
    return {
        QStringLiteral(
            "INSERT INTO \"TbParametroGlobal\" (\"IdParametroGlobal\", \"AtualizadorVersaoBD\", "
            "\"AtualizadorArquivoRemotoVersao\", \"TituloCampoClienteAgrupamento1\", "
            "\"TituloCampoClienteAgrupamento2\", \"TituloCampoClienteAgrupamento3\", "
            "\"StImprimirComprovantePosEntregaProduto\") "
            "VALUES (1, 1001070, 1001070, 'Curso', 'Ano de ensino', 'Turma', 0)"),
        QStringLiteral("INSERT INTO \"TbCache\" (\"IdCache\") VALUES (1)"),
        // The cash register relies on these payment types.
        TipoRecebimento(QStringLiteral("DIN"), QStringLiteral("Dinheiro")),
        TipoRecebimento(QStringLiteral("CHQ"), QStringLiteral("Cheque")),
        TipoRecebimento(QStringLiteral("CHP"), QStringLiteral("Cheque pré-datado")),
    };
}

} // namespace EsquemaInterno

using namespace EsquemaInterno;

// A missing TbVersaoEsquema and an empty one both give 0. MAX over no rows is NULL, which toInt
// reads as 0, so every step then runs.
int AtualizadorEsquema::VersaoInstalada(const QSqlDatabase& db, TMotor motor)
{
    if (!ExisteTabela(db, motor, QStringLiteral("TbVersaoEsquema")))
        return 0;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT MAX(%1) FROM %2")
                    .arg(Ident(QStringLiteral("Passo"), motor),
                         Ident(QStringLiteral("TbVersaoEsquema"), motor)))
        || !q.next())
        throw EKelvora(QStringLiteral("Não foi possível ler a versão do esquema: %1")
                           .arg(q.lastError().text()));
    return q.value(0).toInt();
}

int AtualizadorEsquema::UltimoPasso()
{
    // Relies on Passos being non-empty and in ascending order.
    return Passos().last().Numero;
}

// The database must have a readable TbParametroGlobal with at least one row. The first row's
// AtualizadorVersaoBD is then compared with VersaoBancoDados after integer division by 1000, so
// 2005 and 2999 match while 2999 and 3000 do not. A NULL value reads as 0.
void AtualizadorEsquema::VerificarGeracao(const QSqlDatabase& db, TMotor motor)
{
    if (!ExisteTabela(db, motor, QStringLiteral("TbParametroGlobal")))
        throw EKelvora(MensagemBancoEstranho());
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2")
                    .arg(Ident(QStringLiteral("AtualizadorVersaoBD"), motor),
                         Ident(QStringLiteral("TbParametroGlobal"), motor))))
        throw EKelvora(MensagemBancoEstranho());
    if (!q.next())
        throw EKelvora(MensagemBancoEstranho());
    const qint64 versao = q.value(0).toLongLong();
    if (versao / 1000 != VersaoBancoDados / 1000)
        throw EKelvora(QStringLiteral("O banco de dados pertence a outra geração do sistema (versão %1); "
                                      "nada foi alterado.")
                           .arg(FormatarVersao(versao)));
}

// Order of work: register the SQLite functions, refuse a foreign or newer database, apply each
// missing step in its own transaction, then raise the stored version and realign the PostgreSQL
// sequences. An empty database skips the checks and gets every step.
void AtualizadorEsquema::Atualizar(QSqlDatabase& db, TMotor motor)
{
    // The audit triggers call FnUsuarioAtual, which SQLite only knows on connections that
    // registered it: without it the upgrade itself could not write to an audited table.
    if (motor == TMotor::SQLite)
        RegistrarFuncoesSQLite(db);
    // A database holding any object must already carry TbParametroGlobal of the same generation
    // and TbVersaoEsquema; otherwise nothing is touched.
    if (!BancoVazio(db, motor)) {
        VerificarGeracao(db, motor);
        if (!ExisteTabela(db, motor, QStringLiteral("TbVersaoEsquema")))
            throw EKelvora(MensagemBancoEstranho());
    }
    const int instalada = VersaoInstalada(db, motor);
    // A step number above the last one known here stops the upgrade before any step runs or any
    // version is written.
    if (instalada > UltimoPasso())
        throw EKelvora(VerificacaoBanco::MensagemEsquemaMaisNovo(db.databaseName(), instalada));
    // Steps already recorded are skipped, so a rerun on an up-to-date database applies nothing.
    // Each step commits on its own, so a failure in step 2 leaves step 1 committed.
    for (const Passo& passo : Passos())
        if (passo.Numero > instalada)
            AplicarPasso(db, motor, passo);
    // Runs even when no step was applied, outside any step's transaction.
    RegistrarVersaoBancoDados(db, motor);
    SincronizarSequencias(db, motor);
}

void AtualizadorEsquema::SincronizarSequencias(QSqlDatabase& db, TMotor motor)
{
    // On PostgreSQL, each identity column's sequence is set one above the current maximum, or to 1
    // on an empty table: a maximum of 41 makes the next value 42. The false flag makes nextval
    // hand out the value set here. This keeps generated keys from colliding with rows inserted
    // with explicit keys. Only the tables of the step-1 model are covered.
    if (motor != TMotor::PostgreSQL)
        return;
    QSqlQuery q(db);
    for (const Tabela& t : ModeloPasso1().Tabelas) {
        for (const Coluna& c : t.Colunas) {
            if (!c.Identidade)
                continue;
            const QString sql =
                QStringLiteral("SELECT setval(pg_get_serial_sequence('\"%1\"', '%2'), "
                               "COALESCE(MAX(\"%2\"), 0) + 1, false) FROM \"%1\"")
                    .arg(t.Nome, c.Nome);
            if (!q.exec(sql))
                throw EKelvora(QStringLiteral("Não foi possível ajustar a sequência de %1: %2")
                                   .arg(t.Nome, q.lastError().text()));
        }
    }
}

// Table names in model order.
QStringList AtualizadorEsquema::Tabelas()
{
    QStringList l;
    for (const Tabela& t : ModeloPasso1().Tabelas)
        l << t.Nome;
    return l;
}

// View names in model order, including fnRelatorioCategorizado.
QStringList AtualizadorEsquema::Visoes()
{
    QStringList l;
    for (const Visao& v : ModeloPasso1().Visoes)
        l << v.Nome;
    return l;
}
