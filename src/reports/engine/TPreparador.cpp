/*
 * Turns a report template into prepared pages of primitives. TExecucao compiles the template's
 * script, events, text expressions, variables and aggregates once into the script engine, then
 * runs one pass, or two when an expression reads TotalPages or TotalPaginas, with the first pass's
 * page count set before the second. Each pass resets output and aggregates, reruns the report's
 * script, evaluates the variables, and prints title bands, each master data band with its groups,
 * details, child bands and sub-reports, then summary bands, and closes the last page. A band is
 * first prepared into an instance of items relative to its own top, then placed at the page cursor
 * and split over pages when it does not fit. TPreparador only forwards to the one TExecucao it
 * owns.
 */
#include "reports/engine/TPreparador.h"

#include "data/ISQLDataSet.h"
#include "reports/engine/CodigoBarras.h"
#include "reports/engine/ErroRelatorio.h"
#include "reports/engine/FormatoExibicao.h"
#include "reports/engine/MedidaTexto.h"
#include "reports/engine/ObjetosScript.h"
#include "reports/engine/RegistroScript.h"
#include "reports/engine/TDialogoRelatorio.h"
#include "reports/engine/TExpressaoTexto.h"
#include "reports/engine/TFonteDados.h"
#include "reports/engine/TLeitorModelo.h"
#include "reports/engine/TMotorScript.h"
#include "util/Money.h"

#include <QApplication>
#include <QDateTime>
#include <QJSEngine>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <map>
#include <optional>

namespace {

// Tolerance for comparing layout lengths, so rounding in sums of heights does not push a band that
// exactly fits onto the next page.
constexpr double Eps = 0.001;

// One piece of a text object: a literal, or an expression whose compiled function in the script
// engine is Handle.
struct TParteCompilada
{
    bool Expressao = false;
    QString Literal;
    int Handle = -1;
};

// Compiled form of one template object; each handle is -1 when the template leaves that part
// empty.
struct TObjetoCompilado
{
    const TObjetoModelo* Modelo = nullptr;
    QList<TParteCompilada> Partes;
    int Valor = -1; ///< check box, barcode, picture of a field
    // Event run before the object is laid out; it may hide the object or change its text, colour
    // or boldness.
    int AntesImprimir = -1;
    int AoImprimir = -1;
};

// Compiled form of one band. Condicao is compiled only for group headers: a change of its value
// between rows starts the group again.
struct TBandaCompilada
{
    const TBandaModelo* Modelo = nullptr;
    QList<TObjetoCompilado> Objetos;
    int AntesImprimir = -1;
    int AoImprimir = -1;
    int Condicao = -1;
};

// When an aggregate is reset: only at the start of a pass (Relatorio), at each new page, or each
// time its group header starts again.
enum class TEscopo { Relatorio, Pagina, Grupo };

// One aggregate met in an expression. Its index in m_agregados matches the translator's aggregate
// index, which the compiled code reads through __a(i).
struct TAgregado
{
    TFuncaoAgregada Funcao = TFuncaoAgregada::Soma;
    // Compiled argument, evaluated once per row; -1 means the aggregate just counts the rows of
    // its data band.
    int Argumento = -1;
    // Name of the data band whose printed rows feed this aggregate.
    QString BandaDados;
    TEscopo Escopo = TEscopo::Relatorio;
    QString Grupo; ///< header that resets it
    // running state
    qint64 Contagem = 0;
    // The sum stays exact in SomaMoney while every value is Money or an integer; SoMoney turns
    // false at the first other value and SomaDouble carries on.
    Money SomaMoney;
    double SomaDouble = 0;
    bool SoMoney = true;
    // Invalid until the first non-null value arrives.
    QVariant Minimo, Maximo;

    // Back to the state before any row, as each scope requires at its start.
    void Zerar()
    {
        Contagem = 0;
        SomaMoney = Money();
        SomaDouble = 0;
        SoMoney = true;
        Minimo = Maximo = QVariant();
    }
};

// One laid-out primitive of a prepared band. Divisivel is set only for growing text or rich text,
// which may be split across pages; AlturaLinha is set only for plain text and is the step for
// splitting by lines.
struct TItem
{
    TPrimitiva P; ///< rectangle relative to the band's top-left corner
    bool Divisivel = false;
    double AlturaLinha = 0;
};

// A prepared band ready to place. Altura may exceed the template's height when objects grow;
// sub-report objects produce no item and are printed after the band is placed.
struct TInstancia
{
    const TBandaModelo* Banda = nullptr;
    double Altura = 0;
    QList<TItem> Itens;
    QList<const TObjetoCompilado*> SubRelatorios;
};

// Truth of a value for check boxes. Strings are trimmed and lower-cased and compared against a
// fixed set of yes words, so " Sim " is true and "não" false; Money is true when not zero; any
// other type uses QVariant::toBool. Null or invalid is false.
bool Verdadeiro(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.metaType().id() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toLower();
        return t == u"s" || t == u"sim" || t == u"1" || t == u"true" || t == u"t";
    }
    if (v.metaType() == QMetaType::fromType<Money>())
        return !v.value<Money>().EhZero();
    return v.toBool();
}

// Values that can join a Money sum without leaving exact arithmetic.
bool EhMoneyOuInteiro(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Money>())
        return true;
    const int t = v.metaType().id();
    return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt
        || t == QMetaType::ULongLong;
}

double ComoDouble(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<Money>() ? v.value<Money>().ParaDouble() : v.toDouble();
}

} // namespace

namespace {

/// A report dataset as a builder's target: the builder always starts from the template's
/// statement (a second pass builds the same text again), and a new statement is read when
/// the data band next opens the dataset.
class TAlvoSql : public ISQLDataSet
{
public:
    // m_original is taken once, so SQLText keeps answering the template's statement even after
    // DefinirSQLText has replaced the source's one.
    TAlvoSql(TFonteDados& fonte, std::function<void()> fechar)
        : m_fonte(fonte), m_fechar(std::move(fechar)), m_original(fonte.Sql())
    {
    }
    QString SQLText() const override { return m_original; }
    // The same statement again changes nothing; a different one replaces the source's statement
    // and closes it through the callback, so the next open reads it and cached column lookups are
    // dropped.
    void DefinirSQLText(const QString& sql) override
    {
        if (sql != m_fonte.Sql()) {
            m_fonte.DefinirSql(sql);
            m_fechar();
        }
    }
    // Closing only clears the open mark and the column cache; the data band reopens the source
    // when it next needs it.
    void FecharSQL() override { m_fechar(); }

private:
    TFonteDados& m_fonte;
    std::function<void()> m_fechar;
    QString m_original;
};

} // namespace

// State of one report run. It also answers the script side (parameters, datasets by name,
// expressions built at run time) and the dialog pages (parameter values, expressions, queries,
// compiled scripts, published controls).
class TPreparador::TExecucao : public IContextoExecucaoScript, public IAmbienteDialogo
{
public:
    // Both parameter lists start as copies of the caller's list; only m_parametros later takes
    // dialog values. m_motor is built from m_nome, which works because m_nome is declared before
    // it.
    TExecucao(const TModeloRelatorio& modelo, T_DmModeloConexao* conexao, const TLista& parametros,
        const QString& nome)
        : m_modelo(modelo), m_conexao(conexao), m_parametros(parametros), m_parametrosChamador(parametros),
          m_nome(nome.isEmpty() ? modelo.Nome : nome), m_motor(m_nome)
    {
    }

    // Logos by name, filled through TPreparador::DefinirLogo; a missing name yields a null image.
    QHash<QString, QImage> Logos;

    const TLista& Parametros() const override { return m_parametros; }

    // Lookup ignores case through the lower-cased keys. One TAlvoSql per source is kept in
    // m_alvosSql, so repeated requests return the same object; an unknown name gives nullptr.
    ISQLDataSet* ConjuntoDadosSQL(const QString& nome) override
    {
        const auto fonte = m_fontes.find(nome.toLower());
        if (fonte == m_fontes.end())
            return nullptr;
        auto& alvo = m_alvosSql[fonte->second.get()];
        if (!alvo) {
            TFonteDados* f = fonte->second.get();
            alvo = std::make_unique<TAlvoSql>(*f, [this, f] { FecharFonte(*f); });
        }
        return alvo.get();
    }

    QVariant AvaliarExpressao(const QString& expressao) override
    {
        // Expressions met while running (a function resolving a text) compile once each;
        // they read fields like any other, but cannot add aggregates to a running report.
        auto it = m_expressoesDinamicas.find(expressao);
        // Compiled on first sight only; the cache key is the exact expression text.
        if (it == m_expressoesDinamicas.end()) {
            // Counted before translating, so any aggregate the translator registers for this
            // expression can be detected.
            const qsizetype agregados = m_tradutor.Agregados().size();
            QString js;
            try {
                js = m_tradutor.Traduzir(expressao);
            } catch (const ESintaxeExpressao& e) {
                ErroSintaxe(expressao, QStringLiteral("expressão calculada pelo script"), e.Motivo);
            }
            // A new aggregate here would have no TAgregado entry and would never accumulate, so it
            // is refused.
            if (m_tradutor.Agregados().size() != agregados)
                throw ERelatorio(QStringLiteral("O relatório \"%1\" não pode calcular totais em \"%2\": a "
                                                "expressão foi montada durante a impressão.")
                                     .arg(m_nome, expressao));
            // The translation may have registered new field references; the cache grows to match,
            // new entries unresolved.
            m_camposResolvidos.resize(size_t(m_tradutor.Campos().size()), { nullptr, -1 });
            it = m_expressoesDinamicas.insert(expressao,
                m_motor.CompilarExpressao(js, expressao, QStringLiteral("expressão calculada pelo script")));
        }
        return m_motor.Avaliar(*it);
    }

    // Order matters: validate, compile everything, wire field and aggregate reads, publish
    // parameters and fixed variables, run dialogs, then the passes.
    TRelatorioPreparado Preparar()
    {
        const TContextoExecucaoAtivo contexto(this);
        TLeitorModelo::Validar(m_modelo, m_nome);
        Compilar();
        m_motor.DefinirLeitores(
            [this](int i) { return LerCampo(i); }, [this](int i) { return LerAgregado(i); });
        for (int i = 0; i < m_parametros.Count(); ++i)
            m_motor.DefinirVariavel(m_parametros.getNome(i), m_parametros.Value(i));
        // Expressions see 0 pages until the second pass sets the real count.
        m_motor.DefinirVariavel(QStringLiteral("TotalPages"), 0);
        m_motor.DefinirVariavel(QStringLiteral("TotalPaginas"), 0);
        const QDateTime agora = QDateTime::currentDateTime();
        m_motor.DefinirVariavel(QStringLiteral("Date"), agora.date());
        m_motor.DefinirVariavel(QStringLiteral("Data"), agora.date());
        // Time and Hora are text such as "14:05:09", while Date and Data are date values.
        m_motor.DefinirVariavel(QStringLiteral("Time"), agora.time().toString(QStringLiteral("hh:mm:ss")));
        m_motor.DefinirVariavel(QStringLiteral("Hora"), agora.time().toString(QStringLiteral("hh:mm:ss")));
        m_motor.DefinirVariavel(QStringLiteral("NomeRelatorio"), m_nome);
        m_motor.DefinirVariavel(QStringLiteral("TituloRelatorio"), m_modelo.Titulo);

        // Dialogs run before the passes so their values are parameters and variables for every
        // dataset and expression.
        ExecutarDialogos();
        // With a single pass this pass is the final one; with two, the first only counts pages.
        Passo(!m_duasPassagens);
        if (m_duasPassagens) {
            const int total = int(m_saida.Paginas.size());
            m_motor.DefinirVariavel(QStringLiteral("TotalPages"), total);
            m_motor.DefinirVariavel(QStringLiteral("TotalPaginas"), total);
            Passo(true);
        }
        return std::move(m_saida);
    }

    void DefinirLimiteTempo(int ms) { m_motor.DefinirLimiteTempo(ms); }

    void DefinirDialogos(bool mostrar, QWidget* pai)
    {
        m_mostrarDialogos = mostrar;
        m_paiDialogos = pai;
    }

    // --- dialog pages ---

    QString NomeRelatorio() const override { return m_nome; }

    // Reads only the caller's list, never dialog values; the name is matched without case and an
    // absent name gives nullopt.
    std::optional<QVariant> Parametro(const QString& nome) const override
    {
        const int i = m_parametrosChamador.IndexOf(nome, Qt::CaseInsensitive);
        return i < 0 ? std::nullopt : std::optional<QVariant>(m_parametrosChamador.Value(i));
    }

    // Each call compiles a new function in the engine; nothing is cached here. Aggregates are
    // refused, since no rows have been read yet.
    QVariant AvaliarValor(const QString& expressao, bool data, const QString& onde) override
    {
        const qsizetype agregados = m_tradutor.Agregados().size();
        QString js;
        try {
            js = m_tradutor.Traduzir(expressao);
        } catch (const ESintaxeExpressao& e) {
            ErroSintaxe(expressao, onde, e.Motivo);
        }
        if (m_tradutor.Agregados().size() != agregados)
            throw ERelatorio(QStringLiteral("O relatório \"%1\" não pode calcular totais em \"%2\" (%3): os "
                                            "dados ainda não foram lidos.")
                                 .arg(m_nome, expressao, onde));
        m_camposResolvidos.resize(size_t(m_tradutor.Campos().size()), { nullptr, -1 });
        // With data set, Date and Data inside the expression are today's day number counted from
        // 1899-12-30, so 1900-01-01 is 2 and "Date - 30" is the day number thirty days back.
        if (data) {
            // Day numbers, as the templates' authors count dates: "Date - 30".
            const QString hoje = QString::number(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
            // The wrapper's parameters shadow the Date and Data variables for this expression
            // only; the newline ends a trailing line comment in the expression before the closing
            // text.
            js = QStringLiteral("(function(Date, Data) { return (%1\n); })(%2, %2)").arg(js, hoje);
        }
        return m_motor.Avaliar(m_motor.CompilarExpressao(js, expressao, onde));
    }

    // The argument is a template dataset name, trimmed, or else a statement itself. A separate
    // TFonteDados is opened for the query, not the run's cached one; with an empty band,
    // parameters come from the run's list, then variables. All rows are copied out.
    TLinhasConsulta Consultar(const QString& conjuntoOuSql, const QString& onde) override
    {
        const TConjuntoDadosModelo* conjunto = m_modelo.ConjuntoDados(conjuntoOuSql.trimmed());
        TFonteDados fonte(
            conjunto ? conjunto->Nome : onde, conjunto ? conjunto->Sql : conjuntoOuSql, m_conexao);
        const TBandaModelo semBanda;
        fonte.Abrir([&](const QString& nome) { return ValorParametro(nome, semBanda); }, m_nome);
        TLinhasConsulta linhas;
        linhas.Colunas = fonte.Colunas();
        for (int l = 0; l < fonte.Linhas(); ++l) {
            fonte.IrPara(l);
            QVariantList linha;
            for (int c = 0; c < linhas.Colunas.size(); ++c)
                linha.append(fonte.Valor(c));
            linhas.Linhas.append(linha);
        }
        return linhas;
    }

    // Dialog code goes through the same translation as band and object events.
    int CompilarScript(const QString& codigo, const QString& onde) override
    {
        return CompilarEvento(codigo, onde);
    }
    // No band or object is bound while a dialog script runs.
    void ExecutarScript(int codigo) override { m_motor.ExecutarEvento(codigo, nullptr, nullptr); }

    // C++ ownership keeps the engine's collector from deleting the control; the name is kept so
    // RepublicarDialogos can bind it again after the script reruns.
    void PublicarObjeto(const QString& nome, QObject* objeto) override
    {
        QJSEngine::setObjectOwnership(objeto, QJSEngine::CppOwnership);
        m_motor.DefinirVariavel(nome, QVariant::fromValue(objeto));
        m_objetosDialogo.insert(nome, objeto);
    }

private:
    // --- compiling ---

    [[noreturn]] void ErroSintaxe(const QString& expressao, const QString& onde, const QString& motivo) const
    {
        // Every syntax problem becomes an ERelatorio naming the report, the text and where it was
        // met.
        throw ERelatorio(QStringLiteral("O relatório \"%1\" tem um erro de sintaxe em \"%2\" (%3): %4.")
                             .arg(m_nome, expressao, onde, motivo));
    }

    // Translates and compiles one expression of a band. Each aggregate the translator registered
    // during this translation gets one TAgregado, in the same order, keeping m_agregados aligned
    // with __a(i).
    int CompilarExpressao(const QString& expressao, const QString& onde, const TBandaModelo& banda)
    {
        const qsizetype antes = m_tradutor.Agregados().size();
        QString js;
        try {
            js = m_tradutor.Traduzir(expressao);
        } catch (const ESintaxeExpressao& e) {
            ErroSintaxe(expressao, onde, e.Motivo);
        }
        // Whole-word TotalPages or TotalPaginas in any compiled expression switches the run to two
        // passes.
        static const QRegularExpression total(QStringLiteral(R"(\bTotalPag(es|inas)\b)"));
        if (js.contains(total))
            m_duasPassagens = true;
        for (qsizetype i = antes; i < m_tradutor.Agregados().size(); ++i)
            NovoAgregado(m_tradutor.Agregados()[i], banda, onde);
        return m_motor.CompilarExpressao(js, expressao, onde);
    }

    // Scope comes from the band holding the expression: a group header or footer resets with that
    // group's header, a page header or footer with each page, any other band never within a pass.
    // The data band is the one named, else the band itself when it is a data band, else the
    // group's data band, else the first master data band in template order. A missing or non-data
    // target raises ERelatorio.
    void NovoAgregado(const TAgregadoExpressao& a, const TBandaModelo& banda, const QString& onde)
    {
        TAgregado ag;
        ag.Funcao = a.Funcao;
        ag.BandaDados = a.BandaDados;
        if (!a.Argumento.isEmpty())
            ag.Argumento = m_motor.CompilarExpressao(a.Argumento, a.Argumento, onde);
        switch (banda.Tipo) {
        case TTipoBanda::CabecalhoGrupo:
            ag.Escopo = TEscopo::Grupo;
            ag.Grupo = banda.Nome;
            break;
        case TTipoBanda::RodapeGrupo:
            ag.Escopo = TEscopo::Grupo;
            ag.Grupo = banda.BandaCabecalho;
            break;
        case TTipoBanda::CabecalhoPagina:
        case TTipoBanda::RodapePagina:
            ag.Escopo = TEscopo::Pagina;
            break;
        default:
            ag.Escopo = TEscopo::Relatorio;
        }
        if (ag.BandaDados.isEmpty()) {
            if (banda.Tipo == TTipoBanda::DadosMestre || banda.Tipo == TTipoBanda::DadosDetalhe)
                ag.BandaDados = banda.Nome;
            else if (ag.Escopo == TEscopo::Grupo)
                ag.BandaDados = m_modelo.Banda(ag.Grupo)->BandaDados;
            else {
                for (const TBandaModelo& b : m_modelo.Bandas) {
                    if (b.Tipo == TTipoBanda::DadosMestre) {
                        ag.BandaDados = b.Nome;
                        break;
                    }
                }
            }
        }
        const TBandaModelo* alvo = m_modelo.Banda(ag.BandaDados);
        if (!alvo || (alvo->Tipo != TTipoBanda::DadosMestre && alvo->Tipo != TTipoBanda::DadosDetalhe))
            throw ERelatorio(QStringLiteral("O relatório \"%1\" soma sobre a banda de dados \"%2\", que não "
                                            "existe (%3).")
                                 .arg(m_nome, ag.BandaDados, onde));
        m_agregados.push_back(ag);
    }

    // Messages quote at most the first 60 characters of the script.
    QString TraduzirScript(const QString& codigo, const QString& onde)
    {
        try {
            return m_tradutor.TraduzirScript(codigo);
        } catch (const ESintaxeExpressao& e) {
            ErroSintaxe(codigo.left(60), onde, e.Motivo);
        }
    }

    int CompilarEvento(const QString& codigo, const QString& onde)
    {
        return m_motor.CompilarEvento(TraduzirScript(codigo, onde), onde);
    }

    // Strips brackets only when the whole text is one bracketed expression: "[Campo]" gives
    // "Campo", while "[A] e [B]" splits into three parts and comes back only trimmed.
    static QString SemColchetes(const QString& texto)
    {
        const QString t = texto.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            const auto partes = DividirTexto(t);
            if (partes.size() == 1 && partes[0].Expressao)
                return partes[0].Texto;
        }
        return t;
    }

    // Runs once per run, before any pass. The report's script is compiled only to check its
    // syntax; its translation is kept in m_script and executed at each pass.
    void Compilar()
    {
        if (!m_modelo.Script.isEmpty()) {
            m_script = TraduzirScript(m_modelo.Script, QStringLiteral("script do relatório"));
            m_motor.CompilarEvento(m_script, QStringLiteral("script do relatório")); // syntax check
        }
        for (const TBandaModelo& banda : m_modelo.Bandas) {
            TBandaCompilada bc;
            bc.Modelo = &banda;
            const QString ondeBanda = QStringLiteral("banda \"%1\"").arg(banda.Nome);
            if (!banda.AntesImprimir.isEmpty())
                bc.AntesImprimir = CompilarEvento(banda.AntesImprimir, ondeBanda);
            if (!banda.AoImprimir.isEmpty())
                bc.AoImprimir = CompilarEvento(banda.AoImprimir, ondeBanda);
            // A group condition may be written with or without brackets.
            if (banda.Tipo == TTipoBanda::CabecalhoGrupo)
                bc.Condicao = CompilarExpressao(SemColchetes(banda.Condicao), ondeBanda, banda);
            for (const TObjetoModelo& o : banda.Objetos) {
                TObjetoCompilado oc;
                oc.Modelo = &o;
                const QString onde = QStringLiteral("objeto \"%1\" da banda \"%2\"").arg(o.Nome, banda.Nome);
                if (!o.AntesImprimir.isEmpty())
                    oc.AntesImprimir = CompilarEvento(o.AntesImprimir, onde);
                if (!o.AoImprimir.isEmpty())
                    oc.AoImprimir = CompilarEvento(o.AoImprimir, onde);
                // A text object is split into literal and bracketed parts, each expression
                // compiled on its own and joined again at print time.
                if (o.Tipo == TTipoObjeto::Texto) {
                    QList<TParteTexto> partes;
                    try {
                        partes = DividirTexto(o.Texto);
                    } catch (const ESintaxeExpressao& e) {
                        ErroSintaxe(o.Texto, onde, e.Motivo);
                    }
                    for (const TParteTexto& p : partes) {
                        TParteCompilada pc;
                        pc.Expressao = p.Expressao;
                        if (p.Expressao)
                            pc.Handle = CompilarExpressao(p.Texto, onde, banda);
                        else
                            pc.Literal = p.Texto;
                        oc.Partes.append(pc);
                    }
                } else if ((o.Tipo == TTipoObjeto::CaixaMarcacao || o.Tipo == TTipoObjeto::CodigoBarras
                               || (o.Tipo == TTipoObjeto::Imagem && o.OrigemImagem == TOrigemImagem::Campo))
                    && !o.Texto.trimmed().isEmpty()) {
                    oc.Valor = CompilarExpressao(SemColchetes(o.Texto), onde, banda);
                }
                bc.Objetos.append(oc);
            }
            // Compiled bands are found later by band name.
            m_bandas.insert(banda.Nome, bc);
        }
        // Template variables are compiled with an empty band, so no band's name or data band
        // applies to aggregates in them.
        const TBandaModelo semBanda;
        for (const TVariavelModelo& v : m_modelo.Variaveis)
            m_variaveis.append(
                CompilarExpressao(v.Expressao, QStringLiteral("variável \"%1\"").arg(v.Nome), semBanda));
        // One source per template dataset, keyed in lower case so lookups ignore case; none is
        // opened here.
        for (const TConjuntoDadosModelo& c : m_modelo.ConjuntosDados)
            m_fontes[c.Nome.toLower()] = std::make_unique<TFonteDados>(c.Nome, c.Sql, m_conexao);
        // Sized after all compiling, one unresolved entry per field reference the translator
        // registered.
        m_camposResolvidos.assign(size_t(m_tradutor.Campos().size()), { nullptr, -1 });
    }

    // --- values ---

    QVariant LerCampo(int indice)
    {
        // The dataset and column of a reference are found on its first read and cached;
        // FecharFonte clears the cache of a source whose statement changed.
        auto& [fonte, coluna] = m_camposResolvidos[size_t(indice)];
        if (!fonte) {
            const TReferenciaCampo& ref = m_tradutor.Campos()[indice];
            auto it = m_fontes.find(ref.ConjuntoDados.toLower());
            if (it == m_fontes.end())
                throw ERelatorio(
                    QStringLiteral("O relatório \"%1\" usa o conjunto de dados \"%2\", que não existe.")
                        .arg(m_nome, ref.ConjuntoDados));
            // A source that has no columns and was never opened gives an invalid value instead of
            // an error and stays unresolved, so it resolves once opened.
            if (it->second->Colunas().isEmpty() && !m_abertas.contains(it->second.get()))
                return {}; // not opened yet (a title reading a dataset of the data bands)
            const int c = it->second->Coluna(ref.Campo);
            if (c < 0)
                throw ERelatorio(
                    QStringLiteral("O relatório \"%1\" usa o campo \"%2\" do conjunto de dados \"%3\", "
                                   "que não existe.")
                        .arg(m_nome, ref.Campo, ref.ConjuntoDados));
            fonte = it->second.get();
            coluna = c;
        }
        return fonte->Valor(coluna);
    }

    // Media over zero rows is 0. A Money average divides as Money, so a sum of 10.00 over 4 rows
    // gives 2.50; Minimo and Maximo are invalid before any value.
    QVariant LerAgregado(int indice) const
    {
        const TAgregado& a = m_agregados[size_t(indice)];
        switch (a.Funcao) {
        case TFuncaoAgregada::Contagem:
            return a.Contagem;
        case TFuncaoAgregada::Soma:
            return a.SoMoney ? QVariant::fromValue(a.SomaMoney) : QVariant(a.SomaDouble);
        case TFuncaoAgregada::Media:
            if (a.Contagem == 0)
                return 0;
            if (a.SoMoney)
                return QVariant::fromValue(a.SomaMoney.Dividido(Money::DeInteiro(a.Contagem)));
            return a.SomaDouble / double(a.Contagem);
        case TFuncaoAgregada::Minimo:
            return a.Minimo;
        case TFuncaoAgregada::Maximo:
            return a.Maximo;
        }
        return {};
    }

    // Called after a data band is placed, for each aggregate fed by that band. Its values were
    // already printed in that band before this call, so a total shown in the data band excludes
    // its own row. Null or invalid arguments are skipped and not counted, so Media averages only
    // real values.
    void Acumular(const TBandaModelo& banda)
    {
        for (TAgregado& a : m_agregados) {
            if (a.BandaDados != banda.Nome)
                continue;
            if (a.Argumento < 0) {
                ++a.Contagem;
                continue;
            }
            const QVariant v = m_motor.Avaliar(a.Argumento);
            if (!v.isValid() || v.isNull())
                continue;
            ++a.Contagem;
            if (a.Funcao == TFuncaoAgregada::Soma || a.Funcao == TFuncaoAgregada::Media) {
                // Example: Money 1.50 then integer 2 keep Money 3.50; a following 0.25 as double
                // moves the sum to SomaDouble 3.75 for good.
                if (a.SoMoney && EhMoneyOuInteiro(v))
                    a.SomaMoney += Money::DeVariant(v);
                else {
                    if (a.SoMoney) {
                        a.SomaDouble = a.SomaMoney.ParaDouble();
                        a.SoMoney = false;
                    }
                    a.SomaDouble += ComoDouble(v);
                }
            } else {
                // Money values are compared as doubles.
                QVariant comparavel
                    = v.metaType() == QMetaType::fromType<Money>() ? QVariant(ComoDouble(v)) : v;
                QVariant& atual = a.Funcao == TFuncaoAgregada::Minimo ? a.Minimo : a.Maximo;
                const auto ordem = QVariant::compare(comparavel, atual);
                if (!atual.isValid()
                    || (a.Funcao == TFuncaoAgregada::Minimo ? ordem == QPartialOrdering::Less
                                                            : ordem == QPartialOrdering::Greater))
                    atual = v.metaType() == QMetaType::fromType<Money>() ? v : comparavel;
                if (atual.metaType() == QMetaType::fromType<Money>() && comparavel != atual)
                    atual = v;
            }
        }
    }

    // Group scope resets only aggregates of the named header; the other scopes reset all of
    // theirs.
    void Zerar(TEscopo escopo, const QString& grupo = {})
    {
        for (TAgregado& a : m_agregados) {
            if (a.Escopo == escopo && (escopo != TEscopo::Grupo || a.Grupo == grupo))
                a.Zerar();
        }
    }

    // A text of one expression normalizes its value for the display format and stores it in valor,
    // which AoImprimir then sees; mixed texts join formatted values with literals and leave valor
    // untouched.
    QString TextoDe(const TObjetoCompilado& oc, QVariant& valor)
    {
        const TObjetoModelo& o = *oc.Modelo;
        if (oc.Partes.size() == 1 && oc.Partes[0].Expressao) {
            valor = FormatoExibicao::Normalizar(m_motor.Avaliar(oc.Partes[0].Handle), o.Formato);
            return FormatoExibicao::Formatar(valor, o.Formato);
        }
        QString texto;
        for (const TParteCompilada& p : oc.Partes)
            texto
                += p.Expressao ? FormatoExibicao::Formatar(m_motor.Avaliar(p.Handle), o.Formato) : p.Literal;
        return texto;
    }

    QImage Imagem(const TObjetoCompilado& oc)
    {
        const TObjetoModelo& o = *oc.Modelo;
        // A picture named after a logo (alone or numbered 1 to 15) shows that logo whatever
        // its source; with no logo it is left out.
        static const QRegularExpression nomeLogo(
            QStringLiteral("^(LOGOTIPO_(?:ESQUERDA|DIREITA))(?:[1-9]|1[0-5])?$"));
        const auto logo = nomeLogo.match(o.Nome);
        if (logo.hasMatch())
            return Logos.value(logo.captured(1));
        switch (o.OrigemImagem) {
        case TOrigemImagem::Logo:
            return Logos.value(o.Origem);
        // File pictures are loaded once per path for the run; a load that fails is cached too, as
        // a null image.
        case TOrigemImagem::Arquivo: {
            auto it = m_arquivos.find(o.Origem);
            if (it == m_arquivos.end())
                it = m_arquivos.insert(o.Origem, QImage(o.Origem));
            return *it;
        }
        case TOrigemImagem::Campo:
            if (oc.Valor < 0)
                return {};
            // The field's value is taken as the picture's encoded bytes.
            return QImage::fromData(m_motor.Avaliar(oc.Valor).toByteArray());
        }
        return {};
    }

    /// The template's own RTF has its [expressions] resolved; an RTF given by one expression
    /// (a header kept in the database) is printed as it is: its text is data, not script.
    TTextoRico TextoRico(const TObjetoModelo& o, const TPrimitiva& p)
    {
        // Font and colour come from the primitive, already changed by the object's events.
        TOpcoesTextoRico opcoes { p.Fonte, p.Cor, {} };
        const QString t = o.Texto.trimmed();
        // A text starting with "{\rtf" is the template's own RTF; one that is a single bracketed
        // expression is evaluated and its value used as RTF bytes, a byte array as it is and
        // anything else as UTF-8.
        if (!t.startsWith(QStringLiteral("{\\rtf")) && t.startsWith(QLatin1Char('['))) {
            const QString expressao = SemColchetes(t);
            if (expressao != t) {
                const QVariant valor = AvaliarExpressao(expressao);
                const QByteArray conteudo = valor.metaType().id() == QMetaType::QByteArray
                    ? valor.toByteArray()
                    : valor.toString().toUtf8();
                return TTextoRico(conteudo, o.Largura, opcoes);
            }
        }
        // Bracketed expressions in the template's RTF go through AvaliarExpressao, so each
        // distinct one is compiled once per run; the captured object lives in m_modelo for the
        // whole run.
        opcoes.Resolver = [this, &o](const QString& expressao) {
            return FormatoExibicao::Formatar(AvaliarExpressao(expressao), o.Formato);
        };
        try {
            return TTextoRico(o.Texto.toUtf8(), o.Largura, opcoes);
        } catch (const ESintaxeExpressao& e) {
            ErroSintaxe(o.Texto.left(60), QStringLiteral("objeto \"%1\"").arg(o.Nome), e.Motivo);
        }
    }

    // --- bands ---

    std::optional<TInstancia> PrepararBanda(const TBandaModelo& banda, double deslocX)
    {
        const TBandaCompilada& bc = m_bandas[banda.Nome];
        // One band object and one object object are reused for every band and object; their fields
        // are reset before each event, so a script sees only the current one.
        TBandaScript& bs = m_bandaScript;
        bs.Nome = banda.Nome;
        bs.Visivel = true;
        bs.Altura = banda.Altura;
        // AntesImprimir may hide the band or change its height; a hidden band is not prepared at
        // all.
        if (bc.AntesImprimir >= 0)
            m_motor.ExecutarEvento(bc.AntesImprimir, &bs, nullptr);
        if (!bs.Visivel)
            return std::nullopt;
        TInstancia inst;
        inst.Banda = &banda;
        inst.Altura = bs.Altura;
        for (const TObjetoCompilado& oc : bc.Objetos) {
            const TObjetoModelo& o = *oc.Modelo;
            // Sub-reports give no item here; ImprimirBanda prints them after the band.
            if (o.Tipo == TTipoObjeto::SubRelatorio) {
                inst.SubRelatorios.append(&oc);
                continue;
            }
            TObjetoScript& os = m_objetoScript;
            os.Nome = o.Nome;
            os.Visivel = true;
            os.Texto = o.Texto;
            os.Valor = QVariant();
            os.Cor = o.Cor.name();
            os.Negrito = o.Fonte.Negrito;
            if (oc.AntesImprimir >= 0)
                m_motor.ExecutarEvento(oc.AntesImprimir, &bs, &os);
            if (!os.Visivel)
                continue;
            TItem item;
            TPrimitiva& p = item.P;
            // The rectangle is relative to the band's top, with X shifted by deslocX, the offset
            // of the sub-report holding the band.
            p.Retangulo = QRectF(deslocX + o.X, o.Y, o.Largura, o.Altura);
            p.Fonte = o.Fonte;
            p.Alinhamento = o.Alinhamento;
            p.Borda = o.Borda;
            p.Espessura = o.EspessuraLinha;
            p.Banda = banda.Nome;
            p.TipoBanda = banda.Tipo;
            p.Objeto = o.Nome;
            QString texto;
            switch (o.Tipo) {
            case TTipoObjeto::Texto:
                p.Tipo = TTipoPrimitiva::Texto;
                // A script that changed Texto replaces the template's expressions entirely;
                // unchanged text is evaluated as compiled.
                texto = os.Texto == o.Texto ? TextoDe(oc, p.Valor) : os.Texto;
                break;
            case TTipoObjeto::CaixaMarcacao:
                p.Tipo = TTipoPrimitiva::CaixaMarcacao;
                p.Valor = oc.Valor >= 0 ? m_motor.Avaliar(oc.Valor) : QVariant();
                break;
            case TTipoObjeto::CodigoBarras:
                p.Tipo = TTipoPrimitiva::CodigoBarras;
                p.Valor = oc.Valor >= 0 ? m_motor.Avaliar(oc.Valor) : QVariant();
                texto = p.Valor.toString();
                break;
            case TTipoObjeto::Imagem:
                p.Tipo = TTipoPrimitiva::Imagem;
                p.Imagem = Imagem(oc);
                break;
            case TTipoObjeto::Linha:
                p.Tipo = TTipoPrimitiva::Linha;
                break;
            case TTipoObjeto::Retangulo:
                p.Tipo = TTipoPrimitiva::Retangulo;
                break;
            case TTipoObjeto::TextoRico:
                p.Tipo = TTipoPrimitiva::Texto;
                break;
            case TTipoObjeto::SubRelatorio:
                break;
            }
            // AoImprimir sees the computed text and value and may change them or hide the object.
            if (oc.AoImprimir >= 0) {
                os.Texto = texto;
                os.Valor = p.Valor;
                m_motor.ExecutarEvento(oc.AoImprimir, &bs, &os);
                if (!os.Visivel)
                    continue;
                texto = os.Texto;
                p.Valor = os.Valor;
            }
            // The script sets colour as a name; a name that is not a valid colour falls back to
            // the template's colour.
            p.Cor = QColor(os.Cor).isValid() ? QColor(os.Cor) : o.Cor;
            p.Fonte.Negrito = os.Negrito;
            // A picture with nothing to show is dropped.
            if (p.Tipo == TTipoPrimitiva::Imagem && p.Imagem.isNull())
                continue;
            if (p.Tipo == TTipoPrimitiva::CaixaMarcacao)
                p.Marcado = Verdadeiro(p.Valor);
            if (p.Tipo == TTipoPrimitiva::CodigoBarras) {
                const auto barras = o.TipoCodigo == TTipoCodigoBarras::Ean13 ? CodigoBarras::Ean13(texto)
                                                                             : CodigoBarras::Code128(texto);
                // An invalid code is printed instead as red text naming it.
                if (barras) {
                    p.Modulos = barras->Modulos;
                    p.Linhas = QStringList { barras->Legenda };
                } else {
                    p.Tipo = TTipoPrimitiva::Texto;
                    p.Cor = Qt::red;
                    texto = QStringLiteral("Código de barras inválido: %1").arg(texto);
                }
            }
            // Growing rich text takes its measured height, never less than the template's, and the
            // band grows to contain it.
            if (o.Tipo == TTipoObjeto::TextoRico) {
                p.Rico = std::make_shared<const TTextoRico>(TextoRico(o, p));
                p.Linhas = p.Rico->Linhas();
                if (o.Crescer) {
                    item.Divisivel = true;
                    p.Retangulo.setHeight(std::max(o.Altura, p.Rico->AlturaMm()));
                    inst.Altura = std::max(inst.Altura, o.Y + p.Retangulo.height());
                }
            } else if (p.Tipo == TTipoPrimitiva::Texto) {
                item.AlturaLinha = MedidaTexto::AlturaLinha(p.Fonte);
                p.Linhas = MedidaTexto::QuebrarLinhas(texto, p.Fonte, o.Largura);
                const double necessaria = double(p.Linhas.size()) * item.AlturaLinha;
                if (o.Crescer) {
                    item.Divisivel = true;
                    p.Retangulo.setHeight(std::max(o.Altura, necessaria));
                    inst.Altura = std::max(inst.Altura, o.Y + p.Retangulo.height());
                } else if (necessaria > o.Altura + Eps && p.Linhas.size() > 1) {
                    const int cabem = std::max(1, int(std::floor(o.Altura / item.AlturaLinha + Eps)));
                    p.Linhas = p.Linhas.mid(0, cabem);
                }
            }
            inst.Itens.append(item);
        }
        // The band's AoImprimir runs after all its objects and can still hide the whole band.
        if (bc.AoImprimir >= 0) {
            m_motor.ExecutarEvento(bc.AoImprimir, &bs, nullptr);
            if (!bs.Visivel)
                return std::nullopt;
        }
        return inst;
    }

    // --- pages ---

    double Limite() const { return m_modelo.AlturaUtil() - m_alturaRodape; }
    // The body is empty while the cursor has not moved past the end of the page header.
    bool PaginaVazia() const { return m_cursor <= m_inicioCorpo + Eps; }

    // Opens a page only when none is open: publishes its number, resets page aggregates and prints
    // the page header at the top, with the body starting below it. The header height is capped at
    // Limite, so the cursor never starts past the body.
    void GarantirPagina()
    {
        if (m_paginaAberta)
            return;
        m_paginaAberta = true;
        TPaginaPreparada pagina;
        pagina.Largura = m_modelo.LarguraPagina;
        pagina.Altura = m_modelo.AlturaPagina;
        m_saida.Paginas.append(pagina);
        const int numero = int(m_saida.Paginas.size());
        m_motor.DefinirVariavel(QStringLiteral("Page"), numero);
        m_motor.DefinirVariavel(QStringLiteral("Pagina"), numero);
        Zerar(TEscopo::Pagina);
        m_cursor = 0;
        m_inicioCorpo = 0;
        if (m_cabecalhoPagina) {
            if (auto inst = PrepararBanda(*m_cabecalhoPagina, 0)) {
                const double altura = std::min(inst->Altura, Limite());
                Emitir(*inst, 0);
                m_cursor = altura;
            }
        }
        m_inicioCorpo = m_cursor;
    }

    // The footer is placed at Limite, the bottom of the body area, whatever the cursor is.
    void FecharPagina()
    {
        if (!m_paginaAberta)
            return;
        if (m_rodapePagina) {
            if (auto inst = PrepararBanda(*m_rodapePagina, 0))
                Emitir(*inst, Limite());
        }
        m_paginaAberta = false;
    }

    void NovaPagina()
    {
        FecharPagina();
        GarantirPagina();
    }

    // Moves items from band coordinates to page coordinates by the margins and y; each call stamps
    // its items with a new instance number.
    void Emitir(const TInstancia& inst, double y)
    {
        ++m_instancia;
        TPaginaPreparada& pagina = m_saida.Paginas.back();
        for (const TItem& item : inst.Itens) {
            TPrimitiva p = item.P;
            p.Retangulo.translate(m_modelo.MargemEsquerda, m_modelo.MargemSuperior + y);
            p.Instancia = m_instancia;
            pagina.Primitivas.append(std::move(p));
        }
    }

    // Only growing items with more than one line can give part of themselves to the next page.
    static bool Divisivel(const TInstancia& inst)
    {
        for (const TItem& item : inst.Itens) {
            if (item.Divisivel && item.P.Linhas.size() > 1)
                return true;
        }
        return false;
    }

    /// Splits at height h: what fits stays in `parte`, the rest moves up into the return value.
    static TInstancia Dividir(TInstancia& inst, double h, bool& progresso)
    {
        TInstancia resto;
        resto.Banda = inst.Banda;
        QList<TItem> parte;
        progresso = false;
        for (TItem& item : inst.Itens) {
            QRectF& r = item.P.Retangulo;
            if (r.bottom() <= h + Eps) {
                parte.append(item);
                progresso = true;
            } else if (r.top() >= h - Eps) {
                r.translate(0, -h);
                resto.Itens.append(item);
            } else if (item.Divisivel && item.P.Rico) {
                const auto [parteRica, restoRico] = item.P.Rico->Dividir(h - r.top());
                if (parteRica.Vazio()) {
                    r.moveTop(0);
                    resto.Itens.append(item);
                    continue;
                }
                TItem cima = item;
                cima.P.Rico = std::make_shared<const TTextoRico>(parteRica);
                cima.P.Linhas = parteRica.Linhas();
                cima.P.Retangulo.setHeight(h - r.top());
                parte.append(cima);
                progresso = true;
                if (!restoRico.Vazio()) {
                    TItem baixo = item;
                    baixo.P.Rico = std::make_shared<const TTextoRico>(restoRico);
                    baixo.P.Linhas = restoRico.Linhas();
                    baixo.P.Retangulo = QRectF(r.x(), 0, r.width(), restoRico.AlturaMm());
                    resto.Itens.append(baixo);
                }
            } else if (item.Divisivel) {
                const int cabem = int(std::floor((h - r.top()) / item.AlturaLinha + Eps));
                if (cabem <= 0) {
                    r.moveTop(0);
                    resto.Itens.append(item);
                    continue;
                }
                TItem cima = item;
                cima.P.Linhas = item.P.Linhas.mid(0, cabem);
                cima.P.Retangulo.setHeight(h - r.top());
                parte.append(cima);
                progresso = true;
                TItem baixo = item;
                baixo.P.Linhas = item.P.Linhas.mid(cabem);
                baixo.P.Retangulo
                    = QRectF(r.x(), 0, r.width(), double(baixo.P.Linhas.size()) * item.AlturaLinha);
                if (!baixo.P.Linhas.isEmpty())
                    resto.Itens.append(baixo);
            } else {
                // Not splittable: kept on this page with its bottom cut at h.
                r.setBottom(h);
                parte.append(item);
            }
        }
        inst.Itens = parte;
        inst.Altura = h;
        for (const TItem& item : resto.Itens)
            resto.Altura = std::max(resto.Altura, item.P.Retangulo.bottom());
        return resto;
    }

    /// Not one line fits an empty page (a huge font): the first line goes on this page cut
    /// to the room there is, so every page takes at least one line and none is lost.
    static void MoverPrimeiraLinha(TInstancia& resto, TInstancia& parte, double altura)
    {
        for (qsizetype i = 0; i < resto.Itens.size(); ++i) {
            TItem& item = resto.Itens[i];
            if (!item.Divisivel || item.P.Linhas.isEmpty())
                continue;
            TItem primeira = item;
            if (item.P.Rico) {
                const auto [linha, demais] = item.P.Rico->Dividir(altura, true);
                primeira.P.Rico = std::make_shared<const TTextoRico>(linha);
                primeira.P.Linhas = linha.Linhas();
                item.P.Rico = std::make_shared<const TTextoRico>(demais);
                item.P.Linhas = demais.Linhas();
            } else {
                primeira.P.Linhas = { item.P.Linhas.takeFirst() };
            }
            // The forced line takes exactly the room left on the page.
            primeira.P.Retangulo.setHeight(altura);
            parte.Itens.append(primeira);
            if (item.P.Linhas.isEmpty())
                resto.Itens.removeAt(i);
            else
                item.P.Retangulo.setHeight(
                    item.P.Rico ? item.P.Rico->AlturaMm() : double(item.P.Linhas.size()) * item.AlturaLinha);
            // The remainder's height is recomputed from the items left.
            resto.Altura = 0;
            for (const TItem& r : resto.Itens)
                resto.Altura = std::max(resto.Altura, r.P.Retangulo.bottom());
            return;
        }
    }

    // Places a band at the cursor, looping over pages. Example: with 50 left and a splittable band
    // of 80, a part of height 50 fills this page and the remaining 30 starts the next one.
    void Colocar(TInstancia inst)
    {
        for (;;) {
            GarantirPagina();
            const double disponivel = Limite() - m_cursor;
            if (inst.Altura <= disponivel + Eps) {
                Emitir(inst, m_cursor);
                m_cursor += inst.Altura;
                return;
            }
            const bool vazia = PaginaVazia();
            // On a page that already holds something, a band kept together or not splittable moves
            // whole to a new page; the next round then starts on an empty page.
            if (!vazia && (inst.Banda->ManterJunto || !Divisivel(inst))) {
                NovaPagina();
                continue;
            }
            if (!Divisivel(inst)) {
                // Taller than an empty page and nothing to split: cut it, never loop.
                Emitir(inst, m_cursor);
                m_cursor = Limite();
                return;
            }
            bool progresso = false;
            const TInstancia inteira = inst;
            TInstancia resto = Dividir(inst, disponivel, progresso);
            // Nothing fit on a page that already holds something: restore the whole band and try a
            // fresh page. On an empty page with nothing fitting, the first line is forced instead.
            if (!progresso && !vazia) {
                inst = inteira;
                NovaPagina();
                continue;
            }
            if (!progresso)
                MoverPrimeiraLinha(resto, inst, disponivel);
            Emitir(inst, m_cursor);
            m_cursor = Limite();
            if (resto.Itens.isEmpty())
                return;
            NovaPagina();
            inst = std::move(resto);
        }
    }

    /// A band with its child band and sub-reports; true when it printed.
    bool ImprimirBanda(const TBandaModelo& banda, double deslocX, std::optional<TInstancia> preparada = {})
    {
        if (!preparada)
            preparada = PrepararBanda(banda, deslocX);
        if (!preparada)
            return false;
        if (banda.NovaPagina && m_paginaAberta && !PaginaVazia())
            NovaPagina();
        // Copied before the instance is moved into Colocar.
        const QList<const TObjetoCompilado*> subs = preparada->SubRelatorios;
        Colocar(std::move(*preparada));
        if (banda.Tipo == TTipoBanda::DadosMestre || banda.Tipo == TTipoBanda::DadosDetalhe)
            Acumular(banda);
        if (!banda.BandaFilha.isEmpty())
            ImprimirBanda(*m_modelo.Banda(banda.BandaFilha), deslocX);
        for (const TObjetoCompilado* sub : subs)
            ImprimirDados(*m_modelo.Banda(sub->Modelo->BandaSubRelatorio), deslocX + sub->Modelo->X);
        return true;
    }

    QVariant ValorParametro(const QString& nome, const TBandaModelo& banda)
    {
        // The master rows first (detail by parameter), then the run's list, then variables.
        for (const TBandaModelo* b = m_modelo.Banda(banda.BandaMestre); b;
             b = m_modelo.Banda(b->BandaMestre)) {
            TFonteDados& fonte = *m_fontes[b->ConjuntoDados.toLower()];
            const int c = fonte.Coluna(nome);
            if (c >= 0) {
                const QVariant v = fonte.Valor(c);
                return v.isValid() ? v : QVariant(v.metaType());
            }
            if (b->Tipo != TTipoBanda::DadosDetalhe)
                break;
        }
        if (const int i = m_parametros.IndexOf(nome, Qt::CaseInsensitive); i >= 0) {
            const QVariant v = m_parametros.Value(i);
            // A parameter with no value reads as a null string rather than an absent value.
            return v.isValid() ? v : QVariant(QMetaType::fromType<QString>());
        }
        if (m_motor.ExisteVariavel(nome))
            return m_motor.Variavel(nome);
        return {};
    }

    // Prints every row of a data band with its groups and details. A detail source is reopened
    // each time, so its parameters read the current master row; a master source already open is
    // read again without reopening.
    void ImprimirDados(const TBandaModelo& banda, double deslocX)
    {
        TFonteDados& fonte = *m_fontes[banda.ConjuntoDados.toLower()];
        if (banda.Tipo == TTipoBanda::DadosDetalhe || !m_abertas.contains(&fonte)) {
            fonte.Abrir([&](const QString& nome) { return ValorParametro(nome, banda); }, m_nome);
            m_abertas.insert(&fonte);
        }
        QList<const TBandaModelo*> grupos;
        for (const TBandaModelo& b : m_modelo.Bandas) {
            if (b.Tipo == TTipoBanda::CabecalhoGrupo && b.BandaDados == banda.Nome)
                grupos.append(&b);
        }
        // Detail bands printed by sub-report objects are left to those objects.
        QList<const TBandaModelo*> detalhes;
        for (const TBandaModelo& b : m_modelo.Bandas) {
            if (b.Tipo == TTipoBanda::DadosDetalhe && b.BandaMestre == banda.Nome
                && !m_subRelatorios.contains(b.Nome))
                detalhes.append(&b);
        }
        QVariantList anteriores;
        for (int linha = 0; linha < fonte.Linhas(); ++linha) {
            fonte.IrPara(linha);
            m_motor.DefinirVariavel(QStringLiteral("Line"), linha + 1);
            m_motor.DefinirVariavel(QStringLiteral("Linha"), linha + 1);
            QVariantList valores;
            for (const TBandaModelo* g : grupos)
                valores.append(m_motor.Avaliar(m_bandas[g->Nome].Condicao));
            // mudou is the outermost group whose value changed: the first row starts all groups,
            // and no change leaves it at grupos.size(). Example: with groups country and city, a
            // row where only the city changes gives 1, so only the city footer and header print.
            qsizetype mudou = linha == 0 ? 0 : grupos.size();
            for (qsizetype i = 0; linha > 0 && i < grupos.size(); ++i) {
                if (QVariant::compare(valores[i], anteriores[i]) != QPartialOrdering::Equivalent) {
                    mudou = i;
                    break;
                }
            }
            if (linha > 0 && mudou < grupos.size()) {
                // Footers print with the previous row current, so they show the closing group's
                // last row.
                fonte.IrPara(linha - 1);
                for (qsizetype i = grupos.size() - 1; i >= mudou; --i)
                    ImprimirRodapesGrupo(*grupos[i], deslocX);
                fonte.IrPara(linha);
            }
            anteriores = valores;
            QList<TInstancia> cabecalhos;
            double alturaCabecalhos = 0;
            bool manterComDados = false;
            for (qsizetype i = mudou; i < grupos.size(); ++i) {
                // Aggregates of each starting group are reset before its header is prepared.
                Zerar(TEscopo::Grupo, grupos[i]->Nome);
                if (auto inst = PrepararBanda(*grupos[i], deslocX)) {
                    alturaCabecalhos += inst->Altura;
                    manterComDados = manterComDados || grupos[i]->ManterComDados;
                    cabecalhos.append(std::move(*inst));
                }
            }
            std::optional<TInstancia> dados = PrepararBanda(banda, deslocX);
            // A header kept with its data must fit together with the first data row; if they do
            // not fit in the room left, a new page comes first.
            if (manterComDados && m_paginaAberta && !PaginaVazia()) {
                const double juntos = alturaCabecalhos + (dados ? dados->Altura : 0);
                if (juntos > Limite() - m_cursor + Eps)
                    NovaPagina();
            }
            for (qsizetype i = 0; i < cabecalhos.size(); ++i)
                ImprimirBanda(*cabecalhos[i].Banda, deslocX, std::move(cabecalhos[i]));
            // Detail bands print only under a master row that actually printed.
            if (dados && ImprimirBanda(banda, deslocX, std::move(dados))) {
                for (const TBandaModelo* d : detalhes)
                    ImprimirDados(*d, deslocX);
            }
        }
        // At the end every group closes, innermost first, with the last row current.
        if (fonte.Linhas() > 0) {
            fonte.IrPara(fonte.Linhas() - 1);
            for (qsizetype i = grupos.size() - 1; i >= 0; --i)
                ImprimirRodapesGrupo(*grupos[i], deslocX);
        }
    }

    void ImprimirRodapesGrupo(const TBandaModelo& cabecalho, double deslocX)
    {
        for (const TBandaModelo& b : m_modelo.Bandas) {
            if (b.Tipo == TTipoBanda::RodapeGrupo && b.BandaCabecalho == cabecalho.Nome)
                ImprimirBanda(b, deslocX);
        }
    }

    // One full layout of the report; everything it writes is reset at its start.
    void Passo(bool ultimo)
    {
        m_saida = TRelatorioPreparado();
        m_saida.Nome = m_nome;
        m_saida.Titulo = m_modelo.Titulo;
        m_paginaAberta = false;
        m_instancia = 0;
        for (TAgregado& a : m_agregados)
            a.Zerar();
        m_motor.DefinirVariavel(QStringLiteral("PassoFinal"), ultimo);
        // The title is laid out before its page opens: it is on page 1.
        m_motor.DefinirVariavel(QStringLiteral("Page"), 1);
        m_motor.DefinirVariavel(QStringLiteral("Pagina"), 1);
        if (!m_modelo.Script.isEmpty())
            m_motor.Executar(m_script, QStringLiteral("script do relatório"));
        // The script may have assigned the dialogs' names, so their objects and values are bound
        // again.
        RepublicarDialogos();
        // Variables are evaluated once per pass, in template order, so a later one can read an
        // earlier one.
        for (qsizetype i = 0; i < m_modelo.Variaveis.size(); ++i)
            m_motor.DefinirVariavel(m_modelo.Variaveis[i].Nome, m_motor.Avaliar(m_variaveis[i]));
        m_cabecalhoPagina = m_rodapePagina = nullptr;
        m_alturaRodape = 0;
        m_subRelatorios.clear();
        for (const TBandaModelo& b : m_modelo.Bandas) {
            if (b.Tipo == TTipoBanda::CabecalhoPagina)
                m_cabecalhoPagina = &b;
            if (b.Tipo == TTipoBanda::RodapePagina) {
                m_rodapePagina = &b;
                // The footer height is capped at half of the usable height; if a type appears more
                // than once, the last band of it in template order is used.
                m_alturaRodape = std::min(b.Altura, m_modelo.AlturaUtil() / 2);
            }
            for (const TObjetoModelo& o : b.Objetos) {
                if (o.Tipo == TTipoObjeto::SubRelatorio)
                    m_subRelatorios.insert(o.BandaSubRelatorio);
            }
        }
        for (const TBandaModelo& b : m_modelo.Bandas) {
            if (b.Tipo == TTipoBanda::Titulo)
                ImprimirBanda(b, 0);
        }
        for (const TBandaModelo& b : m_modelo.Bandas) {
            if (b.Tipo == TTipoBanda::DadosMestre)
                ImprimirDados(b, 0);
        }
        for (const TBandaModelo& b : m_modelo.Bandas) {
            if (b.Tipo == TTipoBanda::Sumario)
                ImprimirBanda(b, 0);
        }
        // Makes sure even an empty report has one page, and closes the last page with its footer.
        GarantirPagina();
        FecharPagina();
    }

    /// Before the passes: the report's script runs once (dialog events call its functions),
    /// then each dialog in order, so a dialog's SQL may read the values of those before it.
    /// Shown, a dialog's values are what the user left; not shown, each parameter takes the
    /// caller's value or else the control's initial value. Controls exist whenever widgets
    /// can (so expressions may read them) and live until the run ends.
    void ExecutarDialogos()
    {
        if (m_modelo.Dialogos.isEmpty())
            return;
        if (!m_modelo.Script.isEmpty())
            m_motor.Executar(m_script, QStringLiteral("script do relatório"));
        // Widgets exist only under a QApplication; without one, dialogs are never built and only
        // parameters are set.
        const bool widgets = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
        const bool mostrar = m_mostrarDialogos && widgets;
        for (const TDialogoModelo& d : m_modelo.Dialogos) {
            if (widgets) {
                auto dialogo = std::make_unique<TDialogoRelatorio>(d, *this, m_paiDialogos);
                dialogo->PreencherValoresIniciais();
                if (mostrar) {
                    // A dialog the user cancels ends the whole run with ERelatorioCancelado.
                    if (!dialogo->Executar())
                        throw ERelatorioCancelado();
                    for (const auto& [nome, valor] : dialogo->Valores())
                        DefinirValorDialogo(nome, valor);
                }
                m_dialogos.push_back(std::move(dialogo));
            }
            // A shown dialog already set its values; the others fall back to caller or initial
            // values.
            if (mostrar)
                continue;
            for (const TControleDialogoModelo& c : d.Controles) {
                if (!c.Parametro.isEmpty() && TDialogoRelatorio::TemValor(c.Tipo))
                    DefinirValorDialogo(c.Parametro, TDialogoRelatorio::ValorSemDialogo(c, *this, d.Nome));
            }
        }
    }

    /// A dialog value wins over the caller's parameter of the same name: datasets and
    /// functions read it from the run's list, expressions as a variable.
    void DefinirValorDialogo(const QString& nome, const QVariant& valor)
    {
        if (const int i = m_parametros.IndexOf(nome, Qt::CaseInsensitive); i >= 0)
            m_parametros.SetValue(i, valor);
        else
            m_parametros.Add(nome, valor);
        // Kept so RepublicarDialogos can restore it after the script reruns.
        m_valoresDialogo.insert(nome, valor);
        m_motor.DefinirVariavel(nome, valor);
    }

    /// The report's script runs again at each pass: the dialogs' objects and values must
    /// stay what they were.
    void RepublicarDialogos()
    {
        // A control already destroyed leaves a null QPointer and is skipped.
        for (auto it = m_objetosDialogo.cbegin(); it != m_objetosDialogo.cend(); ++it) {
            if (it.value())
                m_motor.DefinirVariavel(it.key(), QVariant::fromValue(it.value().data()));
        }
        for (auto it = m_valoresDialogo.cbegin(); it != m_valoresDialogo.cend(); ++it)
            m_motor.DefinirVariavel(it.key(), it.value());
    }

    // Copies: a run must not depend on the caller keeping its template and list alive.
    const TModeloRelatorio m_modelo;
    // Connection handed to every data source and query.
    T_DmModeloConexao* m_conexao;
    /// The caller's list, then with the dialogs' values.
    TLista m_parametros;
    // Stays as the caller gave it, so Parametro never sees dialog values.
    const TLista m_parametrosChamador;
    QString m_nome;
    TMotorScript m_motor;
    // Accumulates field references and aggregates across every translation of the run; their
    // indexes are what __c(i) and __a(i) read.
    TTradutorExpressao m_tradutor;
    QHash<QString, TBandaCompilada> m_bandas;
    std::vector<TAgregado> m_agregados;
    // Keyed by lower-cased dataset name.
    std::map<QString, std::unique_ptr<TFonteDados>> m_fontes;
    // Sources opened in this run and not closed since.
    QSet<TFonteDados*> m_abertas;
    // Per field reference: the resolved source and column, or nullptr while unresolved.
    std::vector<std::pair<TFonteDados*, int>> m_camposResolvidos;
    QHash<QString, QImage> m_arquivos;
    // Names of bands printed through sub-report objects, found at each pass.
    QSet<QString> m_subRelatorios;
    TBandaScript m_bandaScript;
    TObjetoScript m_objetoScript;
    // Set during compiling when an expression reads the total page count.
    bool m_duasPassagens = false;
    // Handles of the template's variables, in template order.
    QList<int> m_variaveis;
    QString m_script;
    // Expressions compiled at run time, by exact text.
    QHash<QString, int> m_expressoesDinamicas;
    // One builder target per source, created on first request.
    std::map<TFonteDados*, std::unique_ptr<TAlvoSql>> m_alvosSql;

    // Called when a source's statement changes or is closed: it will be reopened, and cached
    // column indexes for it are dropped.
    void FecharFonte(TFonteDados& fonte)
    {
        m_abertas.remove(&fonte);
        // Columns may move with the new statement.
        for (auto& [f, coluna] : m_camposResolvidos) {
            if (f == &fonte)
                f = nullptr;
        }
    }
    bool m_mostrarDialogos = false;
    QWidget* m_paiDialogos = nullptr;
    // After the script engine: the controls die before it.
    std::vector<std::unique_ptr<TDialogoRelatorio>> m_dialogos;
    // Weak pointers, so a control destroyed elsewhere is not bound again.
    QHash<QString, QPointer<QObject>> m_objetosDialogo;
    QHash<QString, QVariant> m_valoresDialogo;

    // Pages of the current pass; Preparar moves the last pass's out.
    TRelatorioPreparado m_saida;
    const TBandaModelo* m_cabecalhoPagina = nullptr;
    const TBandaModelo* m_rodapePagina = nullptr;
    // Room kept at the bottom of each page for the footer.
    double m_alturaRodape = 0;
    bool m_paginaAberta = false;
    // Vertical position in the page body, measured from the top margin.
    double m_cursor = 0;
    double m_inicioCorpo = 0;
    // Counts placed band pieces within a pass; reset at each pass.
    int m_instancia = 0;
};

// The run copies the template and parameter list, so the caller's may go away after this.
TPreparador::TPreparador(const TModeloRelatorio& modelo, T_DmModeloConexao* conexao, const TLista& parametros,
    const QString& nomeRelatorio)
    : m_execucao(std::make_unique<TExecucao>(modelo, conexao, parametros, nomeRelatorio))
{
}

TPreparador::~TPreparador() = default;

// A logo counts only if set before Preparar lays out the pictures.
void TPreparador::DefinirLogo(const QString& nome, const QImage& imagem)
{
    m_execucao->Logos.insert(nome, imagem);
}

void TPreparador::DefinirLimiteTempo(int ms)
{
    m_execucao->DefinirLimiteTempo(ms);
}

void TPreparador::DefinirDialogos(bool mostrar, QWidget* pai)
{
    m_execucao->DefinirDialogos(mostrar, pai);
}

// Runs the whole preparation: dialogs, then one or two passes.
TRelatorioPreparado TPreparador::Preparar()
{
    return m_execucao->Preparar();
}
