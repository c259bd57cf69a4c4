/*
 * Defines the data module for cash postings, where each row is one amount of one payment type
 * inside a cash movement, read with its payment-type name and register name. The field list and an
 * OnCalcFields handler that fills two display-only fields are set up in the constructor. The list
 * is narrowed either by a master source (VincularCaixaMovimentacao) or by an explicit id (the two
 * Filtrar methods). The list can be summed or searched for cash. New postings are written only
 * through the stored procedure in GravarTipoRecebimento, which sends cheque data as NULL unless
 * the posting is a cheque receipt.
 */
#include "cash/TDmCaixaLancamento.h"

#include "data/TADOStoredProc.h"
#include "data/TDataSource.h"
#include "data/T_DmModeloConexao.h"
#include "util/Money.h"

namespace {

// Gives a NULL that still carries the QString type when enviar is false, so the parameter keeps
// its string type while holding no value.
QVariant TextoOuNulo(bool enviar, const QString& texto)
{
    return enviar ? QVariant(texto) : QVariant(QMetaType::fromType<QString>());
}

} // namespace

TDmCaixaLancamento::TDmCaixaLancamento(QObject* parent, T_DmModeloConexao* conexao)
    : T_DmModeloDataset(parent, conexao)
{
    setObjectName(QStringLiteral("DmCaixaLancamento"));
    // "--FILTRO--" is an SQL line comment, so as written the text runs with no WHERE at all. The
    // filter methods below each pass a WHERE clause to DefinirFiltro.
    dts->SetCommandText(QStringLiteral(
        "SELECT\tcl.IdCaixaLancamento,\r\n\tcl.IdCaixaMovimentacao,\r\n\tcl.CdCaixaTipoLancamento,\r\n"
        "\tcl.CdTipoRecebimento,\r\n\tcl.Valor,\r\n\tcl.CHQ_CodigoBanco,\r\n\tcl.CHQ_NumeroCheque,\r\n"
        "\tcl.CHQ_SerieCheque,\r\n\tcl.CHQ_DataParaDeposito,\r\n\tcl.CHQ_NomeTitular,\r\n"
        "\tcl.CHQ_TelefoneTitular,\r\n\tcl.CHQ_CPFCNPJTitular,\r\n\r\n\tctr.NomeTipoRecebimento,\r\n\r\n"
        "\tc.IdCaixa,\r\n\tc.NomeCaixa\r\n\r\nFROM\tTbCaixaLancamento cl\r\n"
        "INNER\tJOIN TbCaixaTipoRecebimento ctr ON ctr.CdTipoRecebimento = cl.CdTipoRecebimento\r\n"
        "INNER\tJOIN TbCaixaMovimentacao cm ON cm.IdCaixaMovimentacao = cl.IdCaixaMovimentacao\r\n"
        "INNER\tJOIN TbCaixaAbertura ca ON ca.IdCaixaAbertura = cm.IdCaixaAbertura\r\n"
        "INNER\tJOIN TbCaixa c ON c.IdCaixa = ca.IdCaixa\r\n\r\n--FILTRO--\r\n\r\nORDER\tBY "
        "cl.IdCaixaLancamento"));
    dts->AddField(QStringLiteral("IdCaixaLancamento"), TFieldType::ftInteger)->SetReadOnly(true);
    dts->AddField(QStringLiteral("IdCaixaMovimentacao"), TFieldType::ftInteger);
    dts->AddField(QStringLiteral("CdCaixaTipoLancamento"), TFieldType::ftString, 3);
    TField* tipo = dts->AddField(QStringLiteral("CdTipoRecebimento"), TFieldType::ftString, 3);
    tipo->SetRequired(true);
    tipo->SetDisplayLabel(QStringLiteral("Tipo de recebimento"));
    // Valor is a BCD of 12 digits with 2 decimals; ",0.00" shows a thousands separator and always
    // two decimals. It is required, and AntesDeGravar turns an empty value into 0 so that check
    // passes.
    TField* valor = dts->AddField(QStringLiteral("Valor"), TFieldType::ftBCD, 12);
    valor->SetDecimais(2);
    valor->SetDisplayFormat(QStringLiteral(",0.00"));
    valor->SetRequired(true);
    // One entry per cheque column: a Tamanho of 0 marks the only date column
    // (CHQ_DataParaDeposito), and every other entry becomes a string field of that length.
    const struct
    {
        const char* Nome;
        int Tamanho;
        const char* Rotulo;
    } cheque[] = { { "CHQ_CodigoBanco", 3, "Banco" }, { "CHQ_NumeroCheque", 10, "Nº do cheque" },
        { "CHQ_SerieCheque", 5, "Série" }, { "CHQ_DataParaDeposito", 0, "Bom para" },
        { "CHQ_NomeTitular", 50, "Nome do emissor" }, { "CHQ_TelefoneTitular", 20, "Telefone" },
        { "CHQ_CPFCNPJTitular", 18, "CPF/CNPJ" } };
    // The labels are read as UTF-8 because several carry accented letters; the column names are
    // plain ASCII and read as Latin-1.
    for (const auto& c : cheque)
        dts->AddField(QString::fromLatin1(c.Nome), c.Tamanho ? TFieldType::ftString : TFieldType::ftDateTime,
               c.Tamanho)
            ->SetDisplayLabel(QString::fromUtf8(c.Rotulo));
    dts->AddField(QStringLiteral("NomeTipoRecebimento"), TFieldType::ftString, 20)
        ->SetDisplayLabel(QStringLiteral("Tipo de recebimento"));
    dts->AddField(QStringLiteral("IdCaixa"), TFieldType::ftInteger);
    dts->AddField(QStringLiteral("NomeCaixa"), TFieldType::ftString, 30)
        ->SetDisplayLabel(QStringLiteral("Caixa"));
    dts->AddField(
           QStringLiteral("_NomeCaixaTipoLancamento"), TFieldType::ftString, 20, TFieldKind::fkCalculated)
        ->SetDisplayLabel(QStringLiteral("Tipo de lançamento"));
    dts->AddField(QStringLiteral("_DadosChequeExibicao"), TFieldType::ftString, 255, TFieldKind::fkCalculated)
        ->SetDisplayLabel(QStringLiteral("Dados do cheque"));
    // Runs for each row read and fills the two fields whose names start with "_", which exist only
    // in memory.
    dts->OnCalcFields.Conectar([](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("_NomeCaixaTipoLancamento"))
            ->SetAsString(
                NomeTipoLancamento(ds.FieldByName(QStringLiteral("CdCaixaTipoLancamento"))->AsString()));
        QString dados;
        const QString banco = ds.FieldByName(QStringLiteral("CHQ_CodigoBanco"))->AsString();
        // The cheque summary is built only when a bank code is present, so postings without a
        // cheque show an empty cell. For example, bank "001", number "123456", a date and the
        // holder's name give "001 > 123456 > <date> > <name>".
        if (!banco.isEmpty())
            dados = banco + QStringLiteral(" > ")
                + ds.FieldByName(QStringLiteral("CHQ_NumeroCheque"))->AsString() + QStringLiteral(" > ")
                + ds.FieldByName(QStringLiteral("CHQ_DataParaDeposito"))->AsString() + QStringLiteral(" > ")
                + ds.FieldByName(QStringLiteral("CHQ_NomeTitular"))->AsString();
        ds.FieldByName(QStringLiteral("_DadosChequeExibicao"))->SetAsString(dados);
    });

    // Owned by this module through the QObject parent.
    SpCaixaMovimentacaoGravarTipoRecebimento = new TADOStoredProc(this, conexao);
    SpCaixaMovimentacaoGravarTipoRecebimento->SetProcedureName(
        QStringLiteral("SpCaixaMovimentacaoGravarTipoRecebimento"));
    DataModuleCreate();
}

// The table is built once, on the first call. The code is trimmed before the lookup, so a padded
// "REC " still finds "Recebimento", while an unknown or empty code gives "n/a".
QString TDmCaixaLancamento::NomeTipoLancamento(const QString& CdCaixaTipoLancamento)
{
    static const QHash<QString, QString> nomes { { QStringLiteral("REC"), QStringLiteral("Recebimento") },
        { QStringLiteral("RET"), QStringLiteral("Retirada") },
        { QStringLiteral("TRO"), QStringLiteral("Troco") },
        { QStringLiteral("AJU"), QStringLiteral("Ajuste") },
        { QStringLiteral("TRF"), QStringLiteral("Transferência") },
        { QStringLiteral("DEV"), QStringLiteral("Devolução") } };
    return nomes.value(CdCaixaTipoLancamento.trimmed(), QStringLiteral("n/a"));
}

void TDmCaixaLancamento::GravarTipoRecebimento(int IdCaixaMovimentacao, const QString& CdTipoRecebimento,
    const QString& CdCaixaTipoLancamento, const Money& Valor, const QString& CodigoBanco,
    const QString& NumeroCheque, const QString& SerieCheque, const QDateTime& DataCheque,
    const QString& NomeTitular, const QString& TelefoneTitular, const QString& CPFCNPJTitular)
{
    TADOStoredProc& sp = *SpCaixaMovimentacaoGravarTipoRecebimento;
    sp.Refresh();
    TParameters& p = sp.Parameters();
    p.ParamByName(QStringLiteral("@IdCaixaMovimentacao"))->SetValue(IdCaixaMovimentacao);
    p.ParamByName(QStringLiteral("@CdTipoRecebimento"))->SetValue(CdTipoRecebimento);
    p.ParamByName(QStringLiteral("@CdCaixaTipoLancamento"))->SetValue(CdCaixaTipoLancamento);
    p.ParamByName(QStringLiteral("@Valor"))->SetValue(Valor.ParaVariant());
    // The comparison is exact and untrimmed: only a "REC" posting with type "CHQ" or "CHP" counts
    // as a cheque. For "RET", "TRO" or any other kind, all seven cheque parameters go as NULL
    // whatever the caller passed.
    const bool cheque = CdCaixaTipoLancamento == QLatin1String("REC")
        && (CdTipoRecebimento == QLatin1String("CHQ") || CdTipoRecebimento == QLatin1String("CHP"));
    p.ParamByName(QStringLiteral("@CHQ_CodigoBanco"))->SetValue(TextoOuNulo(cheque, CodigoBanco));
    p.ParamByName(QStringLiteral("@CHQ_NumeroCheque"))->SetValue(TextoOuNulo(cheque, NumeroCheque));
    p.ParamByName(QStringLiteral("@CHQ_SerieCheque"))->SetValue(TextoOuNulo(cheque, SerieCheque));
    // The date needs its own typed NULL (QDateTime), since TextoOuNulo only makes string values.
    p.ParamByName(QStringLiteral("@CHQ_DataParaDeposito"))
        ->SetValue(cheque ? QVariant(DataCheque) : QVariant(QMetaType::fromType<QDateTime>()));
    p.ParamByName(QStringLiteral("@CHQ_NomeTitular"))->SetValue(TextoOuNulo(cheque, NomeTitular));
    p.ParamByName(QStringLiteral("@CHQ_TelefoneTitular"))->SetValue(TextoOuNulo(cheque, TelefoneTitular));
    p.ParamByName(QStringLiteral("@CHQ_CPFCNPJTitular"))->SetValue(TextoOuNulo(cheque, CPFCNPJTitular));
    Conexao()->ExecutarProcedimento(sp);
}

// The :IdCaixaMovimentacao parameter is not set here, unlike in the Filtrar methods; the master
// source given supplies it, so the list follows the movement current there.
void TDmCaixaLancamento::VincularCaixaMovimentacao(TDataSource* Mestre)
{
    DefinirFiltro(QStringLiteral("WHERE    cl.IdCaixaMovimentacao = :IdCaixaMovimentacao"));
    dts->SetMasterSource(Mestre);
}

void TDmCaixaLancamento::FiltrarCaixaLancamento(int IdCaixaLancamento)
{
    DefinirFiltro(QStringLiteral("WHERE   cl.IdCaixaLancamento = :IdCaixaLancamento"));
    DefinirParametroDts(QStringLiteral("IdCaixaLancamento"), TFieldType::ftInteger, IdCaixaLancamento);
}

void TDmCaixaLancamento::FiltrarCaixaMovimentacao(int IdCaixaMovimentacao, bool SomenteCheques)
{
    // The trailing space is needed: without it the optional AND clause would be glued to the
    // parameter name.
    QString filtro = QStringLiteral("WHERE   cl.IdCaixaMovimentacao = :IdCaixaMovimentacao ");
    if (SomenteCheques)
        filtro += QStringLiteral("AND cl.CdTipoRecebimento IN ( 'CHQ', 'CHP' )");
    DefinirFiltro(filtro);
    DefinirParametroDts(QStringLiteral("IdCaixaMovimentacao"), TFieldType::ftInteger, IdCaixaMovimentacao);
}

// A closed list sums to 0 without being opened.
Money TDmCaixaLancamento::SomarValor()
{
    if (!dts->Active())
        return Money();
    // Both guards end in reverse order of declaration, so the cursor goes back to the saved row
    // while the guard above is still held.
    TControlesDesligados desligados(*dts);
    const TBookmark marcador = dts->GetBookmark();
    // The previous row comes back also when a read fails half-way.
    struct Volta
    {
        TDataSet& ds;
        TBookmark marcador;
        ~Volta()
        {
            // The row may have been removed while the list was read; an invalid bookmark leaves
            // the cursor where the scan stopped instead of jumping.
            if (ds.BookmarkValid(marcador))
                ds.GotoBookmark(marcador);
        }
    } volta { *dts, marcador };
    // For example, rows of 10.00, 5.50 and -2.00 give 13.50.
    Money soma;
    TField* valor = dts->FieldByName(QStringLiteral("Valor"));
    for (dts->First(); !dts->Eof(); dts->Next())
        soma += valor->AsMoney();
    return soma;
}

// Unlike SomarValor, the cursor is not restored: it stays on the "DIN" row found, or past the last
// row, and callers can read that row right after a true result.
bool TDmCaixaLancamento::LocalizarDinheiro()
{
    if (!dts->Active())
        return false;
    TField* tipo = dts->FieldByName(QStringLiteral("CdTipoRecebimento"));
    for (dts->First(); !dts->Eof(); dts->Next())
        if (tipo->AsString().trimmed() == QLatin1String("DIN"))
            return true;
    return false;
}

// A hook the dataset template calls on each save of this list.
void TDmCaixaLancamento::AntesDeGravar(TDataSet& DataSet)
{
    // An empty value becomes 0 before the template checks the required fields.
    TField* v = DataSet.FieldByName(QStringLiteral("Valor"));
    if (v->IsNull())
        v->SetAsMoney(Money());
}
