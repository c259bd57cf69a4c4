/*
 * Shows one prepared report a page at a time in a dialog. A toolbar drives page changes, zoom,
 * text search, printing and export, and every change ends in Atualizar, which renders the current
 * page to an image at the current zoom with the search highlight and puts it in a scrolled label.
 * The state these paths share is the page index, the zoom factor, the highlight rectangle and the
 * position of the last search hit. The spin box only mirrors the page index and is written under a
 * signal blocker.
 */
#include "reports/engine/TFrmVisualizacaoRelatorio.h"

#include "reports/engine/ErroRelatorio.h"
#include "reports/engine/ExportacaoRelatorio.h"
#include "reports/engine/ExportacaoXlsx.h"
#include "reports/engine/PintorRelatorio.h"
#include "ui/Dialogos.h"
#include "ui/ExecucaoModal.h"
#include "ui/TratamentoErros.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

TFrmVisualizacaoRelatorio::TFrmVisualizacaoRelatorio(TRelatorioPreparado relatorio, QWidget* parent)
    : QDialog(parent), m_relatorio(std::move(relatorio))
{
    setWindowTitle(QStringLiteral("Visualização - %1")
                       .arg(m_relatorio.Titulo.isEmpty() ? m_relatorio.Nome : m_relatorio.Titulo));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 700);

    m_barra = new QToolBar(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_barra);

    QAction* primeira = m_barra->addAction(QStringLiteral("|<"));
    primeira->setToolTip(QStringLiteral("Primeira página"));
    QAction* anterior = m_barra->addAction(QStringLiteral("<"));
    anterior->setToolTip(QStringLiteral("Página anterior"));
    m_spnPagina = new QSpinBox(m_barra);
    // The range starts at 1 even for a report with no pages, because a spin box range cannot be
    // empty; the label then reads " de 0 ".
    m_spnPagina->setRange(1, std::max<int>(1, int(m_relatorio.Paginas.size())));
    m_barra->addWidget(m_spnPagina);
    m_lblTotal = new QLabel(QStringLiteral(" de %1 ").arg(m_relatorio.Paginas.size()), m_barra);
    m_barra->addWidget(m_lblTotal);
    QAction* proxima = m_barra->addAction(QStringLiteral(">"));
    proxima->setToolTip(QStringLiteral("Próxima página"));
    QAction* ultima = m_barra->addAction(QStringLiteral(">|"));
    ultima->setToolTip(QStringLiteral("Última página"));
    m_barra->addSeparator();
    m_cmbZoom = new QComboBox(m_barra);
    // Each entry carries its factor as item data, so "150%" holds 1.5. Index 2 selects 100%, which
    // matches the initial m_zoom, and it is set before the signal is connected, so it does not
    // trigger DefinirZoom.
    for (int z : { 50, 75, 100, 125, 150, 200 })
        m_cmbZoom->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    m_cmbZoom->setCurrentIndex(2);
    m_barra->addWidget(m_cmbZoom);
    m_barra->addSeparator();
    m_edtLocalizar = new QLineEdit(m_barra);
    m_edtLocalizar->setPlaceholderText(QStringLiteral("Localizar"));
    m_edtLocalizar->setMaximumWidth(180);
    m_barra->addWidget(m_edtLocalizar);
    QAction* localizar = m_barra->addAction(QStringLiteral("Localizar"));
    m_barra->addSeparator();
    QAction* imprimir = m_barra->addAction(QStringLiteral("Imprimir"));
    QAction* exportar = m_barra->addAction(QStringLiteral("Exportar"));
    QAction* fechar = m_barra->addAction(QStringLiteral("Fechar"));

    m_rolagem = new QScrollArea(this);
    m_rolagem->setAlignment(Qt::AlignHCenter);
    m_rolagem->setBackgroundRole(QPalette::Dark);
    m_lblPagina = new QLabel(m_rolagem);
    m_lblPagina->setMargin(12);
    m_rolagem->setWidget(m_lblPagina);
    layout->addWidget(m_rolagem, 1);

    connect(primeira, &QAction::triggered, this, [this] { IrParaPagina(0); });
    connect(anterior, &QAction::triggered, this, [this] { IrParaPagina(m_pagina - 1); });
    connect(proxima, &QAction::triggered, this, [this] { IrParaPagina(m_pagina + 1); });
    connect(ultima, &QAction::triggered, this, [this] { IrParaPagina(int(m_relatorio.Paginas.size()) - 1); });
    connect(m_spnPagina, &QSpinBox::valueChanged, this, [this](int valor) { IrParaPagina(valor - 1); });
    connect(m_cmbZoom, &QComboBox::currentIndexChanged, this,
        [this](int) { DefinirZoom(m_cmbZoom->currentData().toDouble()); });
    // One callable serves both the Localizar action and Enter in the text field, so either one
    // continues the search from the last hit.
    auto buscar = Protegido(this, [this] {
        if (!Localizar(m_edtLocalizar->text()))
            Dialogos().Mensagem(QStringLiteral("Texto não encontrado."));
    });
    connect(localizar, &QAction::triggered, this, buscar);
    connect(m_edtLocalizar, &QLineEdit::returnPressed, this, buscar);
    connect(imprimir, &QAction::triggered, this, Protegido(this, [this] { Imprimir(); }));
    connect(exportar, &QAction::triggered, this, Protegido(this, [this] { PerguntarExportacao(); }));
    connect(fechar, &QAction::triggered, this, &QDialog::accept);
    Atualizar();
}

void TFrmVisualizacaoRelatorio::IrParaPagina(int pagina)
{
    const int ultima = int(m_relatorio.Paginas.size()) - 1;
    // The upper bound is at least 0 because an empty report gives -1, and std::clamp needs its low
    // bound not above its high one. For example, with 5 pages a request for 9 shows index 4.
    pagina = std::clamp(pagina, 0, std::max(0, ultima));
    // The highlight belongs to one page, so it is dropped only when the page really changes;
    // selecting the same page again keeps it.
    if (pagina != m_pagina) {
        m_pagina = pagina;
        m_destaque = QRectF();
    }
    Atualizar();
}

void TFrmVisualizacaoRelatorio::DefinirZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.25, 4.0);
    Atualizar();
}

bool TFrmVisualizacaoRelatorio::Localizar(const QString& texto)
{
    if (texto.isEmpty() || m_relatorio.Paginas.isEmpty())
        return false;
    // A new search text restarts from the top of the page being shown, while the same text
    // continues after the last hit.
    if (texto != m_ultimaBusca) {
        m_ultimaBusca = texto;
        m_achadoPagina = m_pagina;
        m_achadoPrimitiva = -1;
    }
    const int paginas = int(m_relatorio.Paginas.size());
    int pagina = m_achadoPagina;
    int inicio = m_achadoPrimitiva + 1;
    // Running paginas + 1 rounds visits the start page twice, the second time from its first
    // primitive, so hits before the start are found too. With 3 pages and the last hit at page 1
    // item 4, it checks page 1 from item 5, then page 2, page 0 and page 1 from item 0, and finds
    // that same hit again when it is the only one.
    for (int volta = 0; volta <= paginas; ++volta) {
        const auto& primitivas = m_relatorio.Paginas[pagina].Primitivas;
        for (int i = inicio; i < primitivas.size(); ++i) {
            if (primitivas[i].Texto().contains(texto, Qt::CaseInsensitive)) {
                m_achadoPagina = pagina;
                m_achadoPrimitiva = i;
                m_pagina = pagina;
                m_destaque = primitivas[i].Retangulo;
                Atualizar();
                return true;
            }
        }
        pagina = (pagina + 1) % paginas;
        inicio = 0;
    }
    return false;
}

void TFrmVisualizacaoRelatorio::Exportar(const QString& caminho)
{
    const QString extensao = QFileInfo(caminho).suffix().toLower();
    // The suffix is lower-cased first, so "Vendas.PDF" is exported as PDF; a suffix outside this
    // list raises ERelatorio.
    if (extensao == u"pdf")
        ExportacaoRelatorio::ExportarPdf(m_relatorio, caminho);
    else if (extensao == u"html" || extensao == u"htm")
        ExportacaoRelatorio::ExportarHtml(m_relatorio, caminho);
    else if (extensao == u"csv")
        ExportacaoRelatorio::ExportarCsv(m_relatorio, caminho);
    else if (extensao == u"txt")
        ExportacaoRelatorio::ExportarTexto(m_relatorio, caminho);
    else if (extensao == u"xlsx")
        ExportacaoXlsx::Exportar(m_relatorio, caminho);
    else
        throw ERelatorio(QStringLiteral("Formato de exportação desconhecido: \"%1\".").arg(extensao));
}

void TFrmVisualizacaoRelatorio::PerguntarExportacao()
{
    const QString caminho = Dialogos().SalvarArquivo(QStringLiteral("Exportar relatório"),
        QStringLiteral("PDF (*.pdf)|*.pdf|HTML (*.html)|*.html|CSV (*.csv)|*.csv|Texto (*.txt)|*.txt|"
                       "Planilha (*.xlsx)|*.xlsx"),
        m_relatorio.Nome, QStringLiteral("pdf"));
    if (!caminho.isEmpty())
        Exportar(caminho);
}

void TFrmVisualizacaoRelatorio::Imprimir()
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setDocName(m_relatorio.Titulo.isEmpty() ? m_relatorio.Nome : m_relatorio.Titulo);
    impressora.setFromTo(1, int(m_relatorio.Paginas.size()));
    QPrintDialog dialogo(&impressora, this);
    dialogo.setMinMax(1, int(m_relatorio.Paginas.size()));
    if (ExecutarModal(dialogo) != QDialog::Accepted)
        return;
    ExportacaoRelatorio::Imprimir(m_relatorio, impressora);
}

void TFrmVisualizacaoRelatorio::Atualizar()
{
    // Blocking the spin box keeps setValue from emitting valueChanged, which would call
    // IrParaPagina and so Atualizar again.
    const QSignalBlocker bloqueio(m_spnPagina);
    m_spnPagina->setValue(m_pagina + 1);
    if (m_relatorio.Paginas.isEmpty()) {
        m_lblPagina->clear();
        return;
    }
    // The page is rendered at zoom times the screen's pixel ratio and then tagged with that ratio,
    // so it shows at the zoomed logical size but sharp on high-density screens. For example, zoom
    // 1.25 on a ratio-2 screen renders at 2.5.
    const double escala = m_zoom * devicePixelRatioF();
    QImage imagem = PintorRelatorio::Imagem(m_relatorio.Paginas[m_pagina], escala, m_destaque);
    imagem.setDevicePixelRatio(devicePixelRatioF());
    m_lblPagina->setPixmap(QPixmap::fromImage(imagem));
    m_lblPagina->resize(m_lblPagina->sizeHint());
    if (!m_destaque.isEmpty()) {
        // The highlight's centre is converted as millimetres at 96 pixels per inch times zoom,
        // about 3.78 pixels per mm at 100%. A centre at (100, 50) mm with zoom 1.5 scrolls to
        // (566, 283).
        const double pontosPorMm = 96.0 / 25.4 * m_zoom;
        m_rolagem->ensureVisible(
            int(m_destaque.center().x() * pontosPorMm), int(m_destaque.center().y() * pontosPorMm), 50, 100);
    }
}
