#pragma once

#include "data/TLista.h"

#include <QString>
#include <QStringList>
#include <optional>

/// A drop-down list that stores codes and shows descriptions (the data-aware combo).
class IComboCodigoDescricao
{
public:
    virtual ~IComboCodigoDescricao() = default;
    /// Switches to code/description mode and replaces the items: descriptions shown,
    /// codes stored, in the same order.
    virtual void DefinirItensCodigoDescricao(const QStringList& descricoes, const QStringList& codigos) = 0;
};

/// The pairs code -> description of a column that stores a short code: item names are the
/// descriptions and values the codes, in display order.
class TKelvoDominio
{
public:
    /// Raises EKelvora "Lista de domínio não definida." without a list.
    explicit TKelvoDominio(const std::optional<TLista>& lista);
    virtual ~TKelvoDominio() = default;

    /// The description of the first code equal to Codigo ignoring case; empty when none.
    QString Descricao(const QString& Codigo) const;
    void PreencherCombo(IComboCodigoDescricao& combo) const;
    const TLista& Lista() const { return m_lista; }

private:
    TLista m_lista;
};

class TKelvoDominio_ProdutoTipo : public TKelvoDominio
{
public:
    TKelvoDominio_ProdutoTipo();
};

class TKelvoDominio_BackupTipo : public TKelvoDominio
{
public:
    TKelvoDominio_BackupTipo();
};

/// The federative units of Brazil for addresses: shown "AC - Acre", stored "AC".
class TKelvoDominio_UF : public TKelvoDominio
{
public:
    TKelvoDominio_UF();
};

/// The process-wide instances.
const TKelvoDominio_ProdutoTipo& KelvoDominio_ProdutoTipo();
const TKelvoDominio_BackupTipo& KelvoDominio_BackupTipo();
const TKelvoDominio_UF& KelvoDominio_UF();
