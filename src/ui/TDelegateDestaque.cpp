/*
 * Recolours the text of the cells selected by a rule the caller supplies.
 */
#include "ui/TDelegateDestaque.h"

TDelegateDestaque::TDelegateDestaque(TRegra Regra, QObject* parent)
    : QStyledItemDelegate(parent), m_regra(std::move(Regra))
{
}

bool TDelegateDestaque::Destacado(const QModelIndex& Indice) const
{
    // Without a rule, or for an invalid index, nothing is highlighted.
    return Indice.isValid() && m_regra && m_regra(Indice);
}

void TDelegateDestaque::initStyleOption(QStyleOptionViewItem* Opcao, const QModelIndex& Indice) const
{
    QStyledItemDelegate::initStyleOption(Opcao, Indice);
    if (!Destacado(Indice))
        return;
    Opcao->palette.setColor(QPalette::Text, Qt::red);
    // HighlightedText is set too, so selected cells stay red.
    Opcao->palette.setColor(QPalette::HighlightedText, Qt::red);
}
