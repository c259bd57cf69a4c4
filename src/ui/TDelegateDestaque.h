#pragma once

#include <QStyledItemDelegate>

#include <functional>

/// Draws in red the cells a rule picks (a reversed movement, a stock below zero); every other
/// cell keeps the grid's own colours.
class TDelegateDestaque : public QStyledItemDelegate
{
public:
    using TRegra = std::function<bool(const QModelIndex&)>;

    TDelegateDestaque(TRegra Regra, QObject* parent);

    bool Destacado(const QModelIndex& Indice) const;

protected:
    void initStyleOption(QStyleOptionViewItem* Opcao, const QModelIndex& Indice) const override;

private:
    TRegra m_regra;
};
