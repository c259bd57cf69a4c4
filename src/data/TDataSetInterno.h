/*
 * Internal helpers shared by the dataset's source files: the row record, the link a detail dataset
 * uses to follow its master, and small utilities for field lists, null tests and scoped value
 * restore.
 */
#pragma once

// What the dataset's source files share; not for use outside the dataset.

#include "data/TDataLink.h"
#include "data/TDataSet.h"
#include "data/TField.h"

#include <QStringList>
#include <QVariant>
#include <vector>

// Each row has a numeric id and one QVariant per field; the values start invalid, so EhNulo treats
// a new row as all nulls.
struct TDataSet::Linha
{
    Linha(quint64 id_, int campos) : id(id_), valores(static_cast<size_t>(campos)) { }
    quint64 id;
    std::vector<QVariant> valores;
};

/// Follows the master data source of a detail dataset.
class TDataLinkMestre : public TDataLink
{
public:
    explicit TDataLinkMestre(TDataSet* detalhe) : m_detalhe(detalhe) { }

protected:
    void ActiveChanged() override { m_detalhe->MasterChanged(); }
    void DataSetChanged() override { m_detalhe->MasterChanged(); }
    void DataSetScrolled() override { m_detalhe->MasterChanged(); }
    // A null field means the whole record changed. Otherwise the detail reloads only when the
    // changed field is one of its master fields, compared case-insensitively.
    void RecordChanged(TField* campo) override
    {
        if (!campo) {
            m_detalhe->MasterChanged();
            return;
        }
        for (const QString& nome : std::as_const(m_detalhe->m_camposMestre)) {
            if (nome.compare(campo->FieldName(), Qt::CaseInsensitive) == 0) {
                m_detalhe->MasterChanged();
                return;
            }
        }
    }

private:
    TDataSet* m_detalhe;
};

namespace TDataSetInterno {

inline QString MsgNaoEdicao()
{
    return QStringLiteral("O dataset não está em modo de edição ou inserção.");
}

// Splits on ';', trims each part and drops empty ones; for example "a; ;b;" gives ["a", "b"].
inline QStringList DividirCampos(const QString& campos)
{
    QStringList lista;
    for (const QString& parte : campos.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString nome = parte.trimmed();
        if (!nome.isEmpty())
            lista.append(nome);
    }
    return lista;
}

inline bool EhNulo(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

/// Restores a member on scope exit, also when an exception passes.
template<typename T>
class Restaurar
{
public:
    // The constructor saves the current value and then assigns the new one; the destructor puts
    // the saved value back.
    Restaurar(T& alvo, T novo) : m_alvo(alvo), m_antigo(alvo) { m_alvo = novo; }
    ~Restaurar() { m_alvo = m_antigo; }
    Restaurar(const Restaurar&) = delete;
    Restaurar& operator=(const Restaurar&) = delete;

private:
    T& m_alvo;
    T m_antigo;
};
} // namespace TDataSetInterno
