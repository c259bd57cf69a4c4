/*
 * Runs one dataset's statement through a TADODataSet created on the first Abrir and copies every
 * row into memory as a list of QVariant lists; Valor then reads from the row chosen by IrPara.
 * Column names and their lower-case index are captured on the first successful Abrir only and kept
 * for later reruns. DefinirSql discards the dataset, the columns and the rows, so the next Abrir
 * builds everything from the new statement.
 */
#include "reports/engine/TFonteDados.h"

#include "data/TADODataSet.h"
#include "reports/engine/ErroRelatorio.h"

TFonteDados::TFonteDados(QString nome, QString sql, T_DmModeloConexao* conexao)
    : m_nome(std::move(nome)), m_sql(std::move(sql)), m_conexao(conexao)
{
}

TFonteDados::~TFonteDados() = default;

void TFonteDados::DefinirSql(const QString& sql)
{
    m_sql = sql;
    // Dropping the dataset makes the next Abrir create a fresh one and set the new command text,
    // which it does only when no dataset exists.
    m_dataset.reset();
    m_colunas.clear();
    m_indices.clear();
    m_linhas.clear();
    m_atual = 0;
}

void TFonteDados::Abrir(const std::function<QVariant(const QString&)>& valor, const QString& relatorio)
{
    if (!m_dataset) {
        m_dataset = std::make_unique<TADODataSet>(nullptr, m_conexao);
        m_dataset->SetCommandText(m_sql);
    }
    TParameters& parametros = m_dataset->Parameters();
    for (int i = 0; i < parametros.Count(); ++i) {
        TParameter* p = parametros.Items(i);
        const QVariant v = valor(p->Name());
        if (!v.isValid())
            throw ERelatorio(QStringLiteral("O relatório \"%1\" não pode ler o conjunto de dados \"%2\": "
                                            "o parâmetro \"%3\" não foi informado.")
                                 .arg(relatorio, m_nome, p->Name()));
        // A null value reaches the parameter as a default QVariant, while any other value is
        // passed as given.
        p->SetValue(v.isNull() ? QVariant() : v);
    }
    try {
        // A dataset kept from an earlier Abrir is requeried with the new parameter values instead
        // of being opened again.
        if (m_dataset->Active())
            m_dataset->Requery();
        else
            m_dataset->Open();
    } catch (const EKelvora& e) {
        throw ERelatorio(QStringLiteral("O relatório \"%1\" não pode ler o conjunto de dados \"%2\": %3")
                             .arg(relatorio, m_nome, e.Mensagem()));
    }
    const int campos = m_dataset->FieldCount();
    if (m_colunas.isEmpty()) {
        for (int c = 0; c < campos; ++c) {
            m_colunas.append(m_dataset->Fields(c)->FieldName());
            m_indices.insert(m_colunas.back().toLower(), c);
        }
    }
    m_linhas.clear();
    m_linhas.reserve(m_dataset->RecordCount());
    for (m_dataset->First(); !m_dataset->Eof(); m_dataset->Next()) {
        QVariantList linha;
        linha.reserve(campos);
        for (int c = 0; c < campos; ++c)
            linha.append(m_dataset->Fields(c)->Value());
        m_linhas.append(std::move(linha));
    }
    m_atual = 0;
}

int TFonteDados::Coluna(const QString& nome) const
{
    return m_indices.value(nome.toLower(), -1);
}

QVariant TFonteDados::Valor(int coluna) const
{
    if (m_atual < 0 || m_atual >= m_linhas.size() || coluna < 0 || coluna >= m_colunas.size())
        return {};
    return m_linhas[m_atual][coluna];
}
