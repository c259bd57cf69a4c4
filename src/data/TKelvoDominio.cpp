/*
 * Builds fixed code/description domains from literal pairs and exposes each one as a process-wide
 * instance created on first use. Montar turns the pairs into a TLista whose item names are the
 * descriptions and whose values are the codes. TKelvoDominio copies that list, looks descriptions
 * up by code and fills combos from it.
 */
#include "data/TKelvoDominio.h"

#include "util/Excecoes.h"

namespace {
// Each pair is written code first, but TLista::Add takes the name first, so {"I", "Incremental"}
// adds name "Incremental" with value "I". Text is read as UTF-8 so "Amapá" keeps its accent.
TLista Montar(std::initializer_list<std::pair<const char*, const char*>> pares)
{
    TLista lista;
    for (const auto& [codigo, descricao] : pares)
        lista.Add(QString::fromUtf8(descricao), QString::fromUtf8(codigo));
    return lista;
}
} // namespace

TKelvoDominio::TKelvoDominio(const std::optional<TLista>& lista)
{
    if (!lista)
        throw EKelvora(QStringLiteral("Lista de domínio não definida."));
    m_lista = *lista;
}

QString TKelvoDominio::Descricao(const QString& Codigo) const
{
    // Linear scan comparing each code's text without case, so "sp" finds "SP - São Paulo".
    for (int i = 0; i < m_lista.Count(); ++i)
        if (m_lista.Value(i).toString().compare(Codigo, Qt::CaseInsensitive) == 0)
            return m_lista.getNome(i);
    return {};
}

void TKelvoDominio::PreencherCombo(IComboCodigoDescricao& combo) const
{
    QStringList descricoes;
    QStringList codigos;
    // Both lists are filled in the same pass, so position i in each refers to the same item.
    for (int i = 0; i < m_lista.Count(); ++i) {
        descricoes.append(m_lista.getNome(i));
        codigos.append(m_lista.Value(i).toString());
    }
    combo.DefinirItensCodigoDescricao(descricoes, codigos);
}

TKelvoDominio_ProdutoTipo::TKelvoDominio_ProdutoTipo()
    : TKelvoDominio(
        Montar({ { "ING", "Ingrediente" }, { "FIN", "Final" }, { "PRE", "Preparado na cantina" } }))
{
}

TKelvoDominio_BackupTipo::TKelvoDominio_BackupTipo()
    : TKelvoDominio(Montar({ { "I", "Incremental" }, { "C", "Completo" } }))
{
}

TKelvoDominio_UF::TKelvoDominio_UF()
    : TKelvoDominio(Montar({ { "AC", "AC - Acre" }, { "AL", "AL - Alagoas" }, { "AM", "AM - Amazonas" },
        { "AP", "AP - Amapá" }, { "BA", "BA - Bahia" }, { "CE", "CE - Ceará" },
        { "DF", "DF - Distrito Federal" }, { "ES", "ES - Espírito Santo" }, { "GO", "GO - Goiás" },
        { "MA", "MA - Maranhão" }, { "MG", "MG - Minas Gerais" }, { "MT", "MT - Mato Grosso" },
        { "MS", "MS - Mato Grosso do Sul" }, { "PA", "PA - Pará" }, { "PB", "PB - Paraíba" },
        { "PE", "PE - Pernambuco" }, { "PI", "PI - Piauí" }, { "PR", "PR - Paraná" },
        { "RJ", "RJ - Rio de Janeiro" }, { "RN", "RN - Rio Grande do Norte" }, { "RO", "RO - Rondônia" },
        { "RR", "RR - Roraima" }, { "RS", "RS - Rio Grande do Sul" }, { "SC", "SC - Santa Catarina" },
        { "SE", "SE - Sergipe" }, { "SP", "SP - São Paulo" }, { "TO", "TO - Tocantins" } }))
{
}

const TKelvoDominio_UF& KelvoDominio_UF()
{
    // A function-local static is built once, on the first call, even when first calls happen at
    // the same time, and then lives until the program exits.
    static const TKelvoDominio_UF instancia;
    return instancia;
}

const TKelvoDominio_ProdutoTipo& KelvoDominio_ProdutoTipo()
{
    static const TKelvoDominio_ProdutoTipo instancia;
    return instancia;
}

const TKelvoDominio_BackupTipo& KelvoDominio_BackupTipo()
{
    static const TKelvoDominio_BackupTipo instancia;
    return instancia;
}
