/*
 * Frame of a simple OK/Cancel dialog: the constructor builds a framed content area and a
 * right-aligned button row, and routes OK through ConfirmarOK before accepting while Cancelar
 * rejects at once.
 */
#include "ui/T_FrmModeloOKCancel.h"

#include "ui/TratamentoErros.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

T_FrmModeloOKCancel::T_FrmModeloOKCancel(QWidget* parent) : T_FrmModelo(parent)
{
    DefinirCentralizarAoExibir(true);

    Bevel = new QFrame(this);
    Bevel->setObjectName(QStringLiteral("Bevel"));
    Bevel->setFrameShape(QFrame::StyledPanel);
    Bevel->setFrameShadow(QFrame::Sunken);
    Bevel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    BtOK = new QPushButton(QStringLiteral("OK"), this);
    BtOK->setObjectName(QStringLiteral("BtOK"));
    // Default button, so Enter in any child control presses OK unless that control consumes the
    // key.
    BtOK->setDefault(true);
    BtCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    BtCancel->setObjectName(QStringLiteral("BtCancel"));
    // Same width for both, as on a dialog's button row.
    const int largura = qMax(qMax(BtOK->sizeHint().width(), BtCancel->sizeHint().width()), 88);
    BtOK->setMinimumWidth(largura);
    BtCancel->setMinimumWidth(largura);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtOK);
    botoes->addWidget(BtCancel);

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(8, 8, 8, 8);
    principal->setSpacing(8);
    principal->addWidget(Bevel, 1);
    principal->addLayout(botoes);

    // Protegido wraps the handler, so an exception from ConfirmarOK is handled there and accept is
    // skipped, which keeps the dialog open exactly as a false answer does.
    connect(BtOK, &QPushButton::clicked, this, Protegido(this, [this] {
        if (ConfirmarOK())
            accept();
    }));
    connect(BtCancel, &QPushButton::clicked, this, &QDialog::reject);
}
