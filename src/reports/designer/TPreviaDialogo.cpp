/*
 * Renders a dialog page model at design time by building the real TDialogoRelatorio over an
 * environment that supplies no values, rows or scripts, grabbing it into a pixmap and showing that
 * pixmap in this label. Mostrar may outline one control on the picture. An EKelvora raised while
 * building the window is shown as the label's text instead.
 */
#include "reports/designer/TPreviaDialogo.h"

#include "reports/engine/AmbienteDialogo.h"
#include "reports/engine/TDialogoRelatorio.h"
#include "util/Excecoes.h"

#include <QPainter>

namespace {

/// Design time: no run, so no values, rows or scripts.
class TAmbienteDesigner : public IAmbienteDialogo
{
public:
    QString NomeRelatorio() const override { return {}; }
    std::optional<QVariant> Parametro(const QString&) const override { return std::nullopt; }
    QVariant AvaliarValor(const QString&, bool, const QString&) override { return {}; }
    TLinhasConsulta Consultar(const QString&, const QString&) override { return {}; }
    // -1 is returned as the compiled code handle, and ExecutarScript ignores whatever handle it
    // gets.
    int CompilarScript(const QString&, const QString&) override { return -1; }
    void ExecutarScript(int) override { }
    void PublicarObjeto(const QString&, QObject*) override { }
};

} // namespace

TPreviaDialogo::TPreviaDialogo(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignTop | Qt::AlignLeft);
    setWordWrap(true);
}

void TPreviaDialogo::Limpar()
{
    clear();
}

void TPreviaDialogo::Mostrar(const TDialogoModelo& dialogo, int controle)
{
    try {
        TAmbienteDesigner ambiente;
        TDialogoRelatorio janela(dialogo, ambiente);
        janela.resize(dialogo.Largura, dialogo.Altura);
        QPixmap imagem = janela.grab();
        if (controle >= 0 && controle < dialogo.Controles.size()) {
            const TControleDialogoModelo& c = dialogo.Controles[controle];
            QPainter pintor(&imagem);
            pintor.setPen(QPen(QColor(0x20, 0x60, 0xc0), 2, Qt::DashLine));
            // Draws 2 px outside the control: a control at 10,20 sized 100×25 gets the rectangle
            // 8,18,103,28.
            pintor.drawRect(QRect(c.X - 2, c.Y - 2, c.Largura + 3, c.Altura + 3));
        }
        setPixmap(imagem);
    } catch (const EKelvora& e) {
        setText(e.Mensagem());
    }
}
