/*
 * Produces the release notes of the product versions as plain text. The constructor sets up three
 * queries: `dts` for the notes of one version, `dtsPesquisa` for the list of versions offered by
 * the quick search, and `dtsVersaoUsuario` for the newest version a user has been recorded as
 * reading. `TextoVersao` walks the notes in module order and writes one header per module group.
 * For anyone but the support technician it leaves out support-only notes and the unit markers, and
 * strips `{...}` remarks. `ProximaVersaoAExibir` and `RegistrarVersaoConsultada` share `TbLog`:
 * the first reads back, as an integer, the version number that the second writes as log text.
 */
#include "access/TDmControleVersao.h"

#include "access/TDmControleAcesso2.h"
#include "data/T_DmModeloConexao.h"
#include "util/Excecoes.h"
#include "util/Funcoes.h"

#include <QHash>

namespace {

// Every line break in the produced text is CR LF, including the ones inside module headers.
const QString FimLinha = QStringLiteral("\r\n");

/// The product modules release notes are grouped under.
QString NomeModulo(const QString& codigo)
{
    // Keys are upper case because the lookup trims and upper-cases the code, so " cantina " finds
    // "CANTINA". An unknown code gives an empty name.
    static const QHash<QString, QString> nomes = {
        { QStringLiteral("CANTINA"), QStringLiteral("Kelvora Cantina") },
        { QStringLiteral("RELATORIO"), QStringLiteral("Relatórios") },
        { QStringLiteral("SERVIDOR"), QStringLiteral("Banco de dados") },
        { QStringLiteral("INSTALACAO"), QStringLiteral("Instalação e atualização") },
    };
    return nomes.value(codigo.trimmed().toUpper());
}

/// Removes every remark, from a "{" to the next "}" after it, in any letter case. A "}" with
/// no "{" before it closes nothing and stays (the loop would otherwise never end).
QString SemObservacoes(QString texto)
{
    // Each pass removes the first "{" and the first "}" after it, and every other copy of that
    // same span. For example, "a{x}b{y}c" takes two passes to become "abc".
    for (;;) {
        const qsizetype abre = texto.indexOf(QLatin1Char('{'));
        // The "}" is searched from the "{" onward, so "x}y{z" has no pair and is returned
        // unchanged.
        const qsizetype fecha = abre < 0 ? -1 : texto.indexOf(QLatin1Char('}'), abre);
        if (fecha < 0)
            return texto;
        texto.replace(texto.mid(abre, fecha - abre + 1), QString(), Qt::CaseInsensitive);
    }
}

// Unit lists are stored separated by "#"; "A#B" is shown as "A, B".
QString ListaEscolas(const QString& lista)
{
    QString texto = lista;
    return texto.replace(QLatin1Char('#'), QStringLiteral(", "));
}

// False while the access-control module does not exist and whenever the logged-in login is not the
// support one.
bool LoginSuporte()
{
    return DmControleAcesso2 && DmControleAcesso2->EhSuporte();
}

} // namespace

TDmControleVersao::TDmControleVersao(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDatasetPesquisa(parent, conexao), dtsVersaoUsuario(new TADODataSet(this, conexao))
{
    setObjectName(QStringLiteral("DmControleVersao"));
    // `TextoVersao` relies on rows arriving grouped by `Modulo` to write each header only once.
    // `Descricao` is converted to VARCHAR so that it can take part in the ordering.
    dts->SetCommandText(QStringLiteral(
        "SELECT\tModulo, StVisivelApenasSuporte, ListaUnidadeVisivel, ListaUnidadeNaoVisivel, Descricao\r\n"
        "FROM\tdbo.TbControleVersao2 \r\nWHERE\tNumeroVersao = :NumeroVersao\r\n"
        "ORDER\tBY Modulo, CONVERT( VARCHAR, Descricao )"));
    dts->AddField(QStringLiteral("Modulo"), TFieldType::ftString, 10);
    dts->AddField(QStringLiteral("StVisivelApenasSuporte"), TFieldType::ftBoolean);
    dts->AddField(QStringLiteral("ListaUnidadeVisivel"), TFieldType::ftString, 255);
    dts->AddField(QStringLiteral("ListaUnidadeNaoVisivel"), TFieldType::ftString, 255);
    dts->AddField(QStringLiteral("Descricao"), TFieldType::ftMemo);
    // Calculated per row from `Modulo` through `CabecalhoModulo`, so the header text travels with
    // each record.
    dts->AddField(QStringLiteral("_Modulo"), TFieldType::ftString, 200, TFieldKind::fkCalculated);
    dts->OnCalcFields.Conectar([](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("_Modulo"))
            ->SetValue(CabecalhoModulo(ds.FieldByName(QStringLiteral("Modulo"))->AsString()));
    });

    dtsPesquisa->SetCommandText(QStringLiteral("SELECT \tDISTINCT NumeroVersao, DataLiberacao \r\n"
                                               "FROM \tdbo.TbControleVersao2 \r\nORDER\tBY NumeroVersao"));
    dtsPesquisa->SetMaxRecords(0);
    dtsPesquisa->AddField(QStringLiteral("NumeroVersao"), TFieldType::ftInteger);
    dtsPesquisa->AddField(QStringLiteral("DataLiberacao"), TFieldType::ftDateTime);
    dtsPesquisa->AddField(
        QStringLiteral("_NumeroVersaoExibicao"), TFieldType::ftString, 100, TFieldKind::fkCalculated);
    dtsPesquisa->OnCalcFields.Conectar([](TDataSet& ds) {
        const TField* data = ds.FieldByName(QStringLiteral("DataLiberacao"));
        // The display text is the formatted version number followed by the release date as
        // "(dd/MM/yyyy)".
        ds.FieldByName(QStringLiteral("_NumeroVersaoExibicao"))
            ->SetValue(FormatarVersao(ds.FieldByName(QStringLiteral("NumeroVersao"))->AsInteger())
                + QStringLiteral(" (") + data->AsDateTime().toString(QStringLiteral("dd/MM/yyyy"))
                + QLatin1Char(')'));
    });

    // The inner query has no GROUP BY, so it always yields one row, with a null when the user has
    // no log entry; that null is compared as 0. The LEFT JOIN keeps that row when no version is
    // newer, and `ProximaVersaoAExibir` is then null.
    dtsVersaoUsuario->SetCommandText(QStringLiteral(
        "SELECT\tuvc.UltimaVersaoConsultada, ProximaVersaoAExibir = MIN( cv.NumeroVersao )\r\n"
        "FROM\t(\r\n"
        "\tSELECT\tUltimaVersaoConsultada = MAX( CONVERT( INTEGER, CONVERT( VARCHAR, "
        "l.TextoLog ) ) )\r\n"
        "\tFROM \tTbLog l\r\n"
        "\tWHERE\tl.Tabela = 'ControleVersao2' AND\r\n"
        "\t\tl.IdUsuario = :IdUsuario\r\n"
        "\t) uvc\r\n"
        "LEFT\tJOIN TbControleVersao2 cv ON cv.NumeroVersao > ISNULL( uvc.UltimaVersaoConsultada, 0 "
        ")\r\n"
        "GROUP\tBY uvc.UltimaVersaoConsultada"));
    dtsVersaoUsuario->AddField(QStringLiteral("UltimaVersaoConsultada"), TFieldType::ftInteger);
    dtsVersaoUsuario->AddField(QStringLiteral("ProximaVersaoAExibir"), TFieldType::ftInteger);
    DataModuleCreate();
}

QString TDmControleVersao::CabecalhoModulo(const QString& Modulo)
{
    const QString nome = NomeModulo(Modulo);
    if (nome.isEmpty())
        return {};
    // The header is a 76-dash line, the upper-case module name and another dash line. An unknown
    // module gives no header, so `TextoVersao` writes only a line break in its place.
    const QString linha(76, QLatin1Char('-'));
    return linha + FimLinha + nome.toUpper() + FimLinha + linha;
}

void TDmControleVersao::DefinirVersao(int NumeroVersao)
{
    // Closing before changing the parameter makes the next `Open` run the query for the new
    // version.
    dts->Close();
    dts->Parameters().ParamByName(QStringLiteral("NumeroVersao"))->SetValue(NumeroVersao);
}

QString TDmControleVersao::TextoVersao(int NumeroVersao)
{
    const QVariant atual = dts->Parameters().ParamByName(QStringLiteral("NumeroVersao"))->Value();
    if (atual.isNull() || atual.toInt() != NumeroVersao)
        DefinirVersao(NumeroVersao);
    dts->Open();
    const bool suporte = LoginSuporte();
    QString texto;
    bool primeiro = true;
    QString moduloAnterior;
    for (dts->First(); !dts->Eof(); dts->Next()) {
        const bool soSuporte = dts->FieldByName(QStringLiteral("StVisivelApenasSuporte"))->AsBoolean();
        if (soSuporte && !suporte)
            continue;
        const QString modulo = dts->FieldByName(QStringLiteral("Modulo"))->AsString();
        // A header starts each module group, and every group after the first is preceded by a
        // blank line. With modules CANTINA, CANTINA, SERVIDOR, two headers are written and one
        // blank line separates them.
        if (primeiro || modulo != moduloAnterior) {
            const QString cabecalho = dts->FieldByName(QStringLiteral("_Modulo"))->AsString();
            texto += (primeiro ? QString() : FimLinha + FimLinha) + cabecalho + FimLinha;
            primeiro = false;
            moduloAnterior = modulo;
        }
        const QString visivel = dts->FieldByName(QStringLiteral("ListaUnidadeVisivel"))->AsString();
        const QString naoVisivel = dts->FieldByName(QStringLiteral("ListaUnidadeNaoVisivel"))->AsString();
        // The support-only marker takes precedence. The unit markers are shown only to support,
        // and the visible-units list wins when both lists are filled.
        if (soSuporte)
            texto += QStringLiteral("** Visível apenas para o suporte técnico:") + FimLinha;
        else if (suporte && !visivel.isEmpty())
            texto += QStringLiteral("** Visível apenas para a(s) escola(s): ") + ListaEscolas(visivel)
                + FimLinha;
        else if (suporte && !naoVisivel.isEmpty())
            texto += QStringLiteral("** Visível para todas as ecolas, exceto: ") + ListaEscolas(naoVisivel)
                + FimLinha;
        texto += dts->FieldByName(QStringLiteral("Descricao"))->AsString() + FimLinha;
    }
    // Remarks are removed only after the whole text is built, so a remark may span several notes.
    // Support always sees the remarks.
    if (!suporte)
        texto = SemObservacoes(texto);
    return texto;
}

int TDmControleVersao::ProximaVersaoAExibir(int IdUsuario)
{
    dtsVersaoUsuario->Close();
    dtsVersaoUsuario->Parameters().ParamByName(QStringLiteral("IdUsuario"))->SetValue(IdUsuario);
    dtsVersaoUsuario->Open();
    const TField* proxima = dtsVersaoUsuario->FieldByName(QStringLiteral("ProximaVersaoAExibir"));
    // A result of 0 means there is nothing newer to show, either because the query returned no row
    // or because no version lies above the last one read.
    const int versao = dtsVersaoUsuario->IsEmpty() || proxima->IsNull() ? 0 : proxima->AsInteger();
    dtsVersaoUsuario->Close();
    return versao;
}

// `TextoLog` receives the version number as text, and `dtsVersaoUsuario` converts it back to an
// integer to find the newest version read.
void TDmControleVersao::RegistrarVersaoConsultada(int IdUsuario, int NumeroVersao)
{
    // Both values are integers: nothing typed by a user reaches this statement.
    Conexao()->ExecutarSQL(QStringLiteral("INSERT TbLog (IdUsuario, Tabela, TextoLog, StExcluido ) VALUES ( ")
        + QuotedStr(QString::number(IdUsuario)) + QStringLiteral(", 'ControleVersao2', ")
        + QuotedStr(QString::number(NumeroVersao)) + QStringLiteral(", 1 ) "));
}

void TDmControleVersao::ConfigurarPesquisaRapida()
{
    DefinirPesquisaRapida(dtsPesquisa->FieldByName(QStringLiteral("NumeroVersao")),
        dtsPesquisa->FieldByName(QStringLiteral("_NumeroVersaoExibicao")), QStringLiteral("NumeroVersao"),
        QStringLiteral("Versão"), true);
}

void TDmControleVersao::FiltrarPesquisa(const QString&)
{
    Abortar();
}

// Choosing a version in the search only points `dts` at that version; the notes themselves are
// read by the next `TextoVersao`.
void TDmControleVersao::CarregarRegistroPesquisado()
{
    DefinirVersao(dtsPesquisa->FieldByName(QStringLiteral("NumeroVersao"))->AsInteger());
}
