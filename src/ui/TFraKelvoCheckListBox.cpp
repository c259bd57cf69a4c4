/*
 * Shows a scrollable matrix, one fixed-height row per record with a text label and one check box
 * per option, under an optional bar holding a title and clickable column titles. Configurar
 * rebuilds everything from parallel lists and must run before the row methods, which index the
 * lists it fills. Box and column-title clicks go through EscolherOpcao, which re-ticks the row and
 * records a pending value; ConfirmarSelecao, DesfazerSelecao and AceitarValores then move values
 * between each record's pending, current and loaded fields. One event filter on rows, labels,
 * boxes, titles and the vertical scroll bar drives highlighting, the hint and the title margins.
 */
#include "ui/TFraKelvoCheckListBox.h"

#include "ui/TEspecialHint.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Each row panel gets this fixed height in pixels, so the content grows by 20 pixels per record.
constexpr int AlturaLinha = 20;
constexpr int IntervaloDica = 1500;
// Pixels between the cursor and the top of the hint in Destacar.
constexpr int DeslocamentoDica = 10;
// Widest the hint may be, passed to Mostrar in Destacar.
constexpr int LarguraMaximaDica = 750;
const QColor CorLinha(Qt::white);
// Background of the highlighted row; RemoverDestaque paints every row back to CorLinha.
const QColor CorDestaque(0xDA, 0xDA, 0xDA);
// Dynamic properties that tag a widget with its row index (panel, label, box) or option index
// (column title); eventFilter reads them to tell what was pressed, and a widget carrying neither
// is passed on untouched.
const char* const PropLinha = "kelvoLinha";
const char* const PropOpcao = "kelvoOpcao";

/// Read-only lines stay as readable as editable ones: only the check boxes grey out.
void ManterLegivel(QLabel* rotulo)
{
    // Works by copying the active text colour into the disabled group of this label's own palette,
    // so Habilitar(false) greys the check boxes but not the text.
    QPalette paleta = rotulo->palette();
    paleta.setColor(
        QPalette::Disabled, QPalette::WindowText, paleta.color(QPalette::Active, QPalette::WindowText));
    rotulo->setPalette(paleta);
}

void PintarPainel(QFrame* painel, const QColor& cor)
{
    // Takes effect only because each row panel has autoFillBackground set in Configurar; without
    // it the window colour is not painted.
    QPalette paleta = painel->palette();
    paleta.setColor(QPalette::Window, cor);
    painel->setPalette(paleta);
}

} // namespace

TFraKelvoCheckListBox::TFraKelvoCheckListBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FraKelvoCheckListBox"));

    // The title bar holds m_lblTitulo, which takes the stretch, and to its right the fixed-width
    // column titles that Configurar adds.
    PnlTitulo = new QFrame(this);
    PnlTitulo->setObjectName(QStringLiteral("PnlTitulo"));
    auto* layoutTitulo = new QHBoxLayout(PnlTitulo);
    layoutTitulo->setContentsMargins(0, 3, 0, 3);
    layoutTitulo->setSpacing(0);
    m_lblTitulo = new QLabel(PnlTitulo);
    m_lblTitulo->setObjectName(QStringLiteral("LblTituloConsulta"));
    // An ignored horizontal policy lets a long title be cut instead of widening the frame.
    m_lblTitulo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ManterLegivel(m_lblTitulo);
    layoutTitulo->addWidget(m_lblTitulo, 1);

    PnlScroll = new QFrame(this);
    PnlScroll->setObjectName(QStringLiteral("PnlScroll"));
    PnlScroll->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* layoutScroll = new QVBoxLayout(PnlScroll);
    layoutScroll->setContentsMargins(0, 0, 0, 0);
    ScrCheckList = new QScrollArea(PnlScroll);
    ScrCheckList->setObjectName(QStringLiteral("ScrCheckList"));
    ScrCheckList->setFrameShape(QFrame::NoFrame);
    // Resizable content keeps the rows as wide as the viewport, and with the horizontal bar off
    // they never get wider, so the columns stay under their titles.
    ScrCheckList->setWidgetResizable(true);
    ScrCheckList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layoutScroll->addWidget(ScrCheckList);
    // The titles must stay over their columns whether or not the scroll bar shows.
    ScrCheckList->verticalScrollBar()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PnlTitulo);
    layout->addWidget(PnlScroll, 1);

    // The scroll area takes ownership of m_conteudo in setWidget; its layout ends with a stretch
    // that keeps the rows packed at the top, and Configurar inserts every row before it.
    m_conteudo = new QWidget;
    auto* linhas = new QVBoxLayout(m_conteudo);
    linhas->setContentsMargins(0, 0, 0, 0);
    linhas->setSpacing(0);
    linhas->addStretch(1);
    ScrCheckList->setWidget(m_conteudo);
    // Stays hidden until Configurar has a title or column titles to show.
    PnlTitulo->hide();
}

TFraKelvoCheckListBox::~TFraKelvoCheckListBox() = default;

void TFraKelvoCheckListBox::Limpar()
{
    // Removing the highlight first hides any open hint and resets m_linhaDestacada before the
    // panels go away.
    RemoverDestaque();
    // Deleting a panel also deletes its children (label, cells and check boxes), so only panels
    // and column titles are deleted here and the other lists just drop their pointers; m_lblTitulo
    // and the layout's final stretch stay.
    qDeleteAll(m_paineis);
    qDeleteAll(m_titulosColuna);
    m_paineis.clear();
    m_rotulos.clear();
    m_checkBoxes.clear();
    m_titulosColuna.clear();
    m_registros.clear();
    m_linhaDestacada = -1;
}

void TFraKelvoCheckListBox::Configurar(const QStringList& Ids, int LarguraColuna,
    const QStringList& TitulosColuna, const QString& Titulo, const QStringList& ValoresOpcao,
    const QStringList& NomesOpcao, const QList<bool>& Negritos, const QStringList& Valores,
    const QStringList& Textos)
{
    // Both checks run before Limpar, so mismatched lists raise and leave the previous matrix
    // intact. Example: 3 Ids with 2 Textos raises; TitulosColuna may be empty, meaning no column
    // titles, but otherwise must match the option count.
    if (Valores.size() != Ids.size() || Textos.size() != Ids.size())
        throw EKelvora(QStringLiteral("As listas de códigos, valores e textos devem ter o mesmo tamanho."));
    if (NomesOpcao.size() != ValoresOpcao.size()
        || (!TitulosColuna.isEmpty() && TitulosColuna.size() != ValoresOpcao.size()))
        throw EKelvora(QStringLiteral("As listas de opções devem ter o mesmo tamanho."));

    Limpar();
    // Kept hidden while rows are added and shown once at the end.
    m_conteudo->hide();
    m_larguraColuna = LarguraColuna;
    m_valoresOpcao = ValoresOpcao;
    const auto k = static_cast<int>(ValoresOpcao.size());
    auto* linhas = static_cast<QVBoxLayout*>(m_conteudo->layout());

    for (int i = 0; i < Ids.size(); ++i) {
        TArrayRegistro registro;
        registro.Id = Ids.at(i);
        registro.Texto = Textos.at(i);
        registro.ValorCarregado = Valores.at(i);
        registro.ValorAtual = Valores.at(i);
        // Negritos may be shorter than Ids; rows past its end are not bold.
        registro.Negrito = i < Negritos.size() && Negritos.at(i);
        m_registros.append(registro);

        auto* painel = new QFrame(m_conteudo);
        painel->setObjectName(QStringLiteral("PanelNum") + QString::number(i));
        painel->setFixedHeight(AlturaLinha);
        painel->setAutoFillBackground(true);
        PintarPainel(painel, CorLinha);
        painel->setToolTip(registro.Texto);
        // Every widget of the row carries the row index and has this frame as its event filter, so
        // a press anywhere on the row reaches Destacar.
        painel->setProperty(PropLinha, i);
        painel->installEventFilter(this);
        auto* layoutLinha = new QHBoxLayout(painel);
        layoutLinha->setContentsMargins(4, 0, 0, 0);
        layoutLinha->setSpacing(0);

        auto* rotulo = new QLabel(registro.Texto, painel);
        rotulo->setObjectName(QStringLiteral("LabelNum") + QString::number(i));
        rotulo->setTextFormat(Qt::PlainText);
        rotulo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Long texts are cut at the columns (the hint shows them whole), never widen the list.
        rotulo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        rotulo->setToolTip(registro.Texto);
        if (registro.Negrito) {
            QFont fonte = rotulo->font();
            fonte.setBold(true);
            rotulo->setFont(fonte);
        }
        ManterLegivel(rotulo);
        rotulo->setProperty(PropLinha, i);
        rotulo->installEventFilter(this);
        layoutLinha->addWidget(rotulo, 1);

        TArrayCheckBox caixas;
        for (int j = 0; j < k; ++j) {
            auto* celula = new QWidget(painel);
            // Each cell has the same fixed width as its column title, which keeps the boxes
            // centred under their titles.
            celula->setFixedWidth(LarguraColuna);
            auto* layoutCelula = new QHBoxLayout(celula);
            layoutCelula->setContentsMargins(0, 0, 0, 0);
            auto* caixa = new QCheckBox(celula);
            // The name joins option name, row and option value: option "Sim" with value "S" on row
            // 2 gives "SimNum2ValS".
            caixa->setObjectName(NomesOpcao.at(j) + QStringLiteral("Num") + QString::number(i)
                + QStringLiteral("Val") + ValoresOpcao.at(j));
            // A box starts ticked when its option value equals the row's loaded value; a value
            // matching no option leaves the row with nothing ticked.
            caixa->setChecked(ValoresOpcao.at(j) == registro.ValorCarregado);
            caixa->setProperty(PropLinha, i);
            caixa->installEventFilter(this);
            layoutCelula->addWidget(caixa, 0, Qt::AlignCenter);
            // i and j are captured by value. A click on a box that was already ticked unticks it
            // first, and EscolherOpcao then ticks it again, so a click does not leave the row
            // empty.
            connect(caixa, &QCheckBox::clicked, this, Protegido(this, [this, i, j] { EscolherOpcao(i, j); }));
            caixas.append(caixa);
            layoutLinha->addWidget(celula);
        }
        m_checkBoxes.append(caixas);
        m_paineis.append(painel);
        m_rotulos.append(rotulo);
        // count() - 1 is the trailing stretch, so rows keep their order above it.
        linhas->insertWidget(linhas->count() - 1, painel);
    }

    m_lblTitulo->setText(Titulo);
    auto* layoutTitulo = static_cast<QHBoxLayout*>(PnlTitulo->layout());
    for (int j = 0; j < TitulosColuna.size(); ++j) {
        auto* titulo = new QLabel(TitulosColuna.at(j), PnlTitulo);
        titulo->setObjectName(QStringLiteral("LblTituloCheckBox") + NomesOpcao.at(j));
        titulo->setAlignment(Qt::AlignCenter);
        titulo->setFixedWidth(LarguraColuna);
        titulo->setCursor(Qt::PointingHandCursor);
        titulo->setToolTip(QStringLiteral("Clique aqui para marcar todos como \"") + TitulosColuna.at(j)
            + QStringLiteral("\""));
        ManterLegivel(titulo);
        titulo->setProperty(PropOpcao, j);
        titulo->installEventFilter(this);
        layoutTitulo->addWidget(titulo);
        m_titulosColuna.append(titulo);
    }
    // The bar shows when there is a title or at least one column title.
    PnlTitulo->setVisible(!Titulo.isEmpty() || !TitulosColuna.isEmpty());
    // Sets the margins for the scroll bar's current state; later changes arrive through
    // eventFilter.
    AjustarMargemTitulo();
    m_conteudo->show();
}

QCheckBox* TFraKelvoCheckListBox::CheckBox(int Linha, int Opcao) const
{
    // An out-of-range row or option returns nullptr, and EscolherOpcao relies on this as its only
    // bounds check.
    if (Linha < 0 || Linha >= m_checkBoxes.size() || Opcao < 0 || Opcao >= m_checkBoxes.at(Linha).size())
        return nullptr;
    return m_checkBoxes.at(Linha).at(Opcao);
}

void TFraKelvoCheckListBox::MarcarLinha(int Linha, const QString& Valor)
{
    // Linha must be a valid row; callers check it or loop over m_registros. Every box whose option
    // value equals Valor is ticked and all others unticked: options S and N with Valor "N" leave
    // only the second box ticked.
    const TArrayCheckBox& caixas = m_checkBoxes.at(Linha);
    for (int j = 0; j < caixas.size(); ++j)
        caixas.at(j)->setChecked(m_valoresOpcao.at(j) == Valor);
}

void TFraKelvoCheckListBox::EscolherOpcao(int Linha, int Opcao)
{
    if (!CheckBox(Linha, Opcao))
        return;
    // The chosen option's value, not a piece of the check box's name: an option name may
    // itself contain the separator.
    const QString valor = m_valoresOpcao.at(Opcao);
    MarcarLinha(Linha, valor);
    // Only the pending field changes; ValorAtual waits for ConfirmarSelecao.
    m_registros[Linha].ValorPendente = valor;
}

void TFraKelvoCheckListBox::EscolherOpcaoTodos(int Opcao)
{
    if (Opcao < 0 || Opcao >= m_valoresOpcao.size())
        return;
    // Each row goes through EscolherOpcao, so it gets a pending value just as if its own box had
    // been clicked.
    for (int i = 0; i < m_registros.size(); ++i)
        EscolherOpcao(i, Opcao);
}

void TFraKelvoCheckListBox::ConfirmarSelecao()
{
    for (TArrayRegistro& registro : m_registros) {
        // Rows with no pending choice keep their current value; every pending value is then
        // cleared, and the boxes are left as they are.
        if (!registro.ValorPendente.isEmpty())
            registro.ValorAtual = registro.ValorPendente;
        registro.ValorPendente.clear();
    }
    RemoverDestaque();
}

void TFraKelvoCheckListBox::DesfazerSelecao()
{
    for (int i = 0; i < m_registros.size(); ++i) {
        // Ticks each row's loaded value, not its ValorAtual, which this leaves unchanged.
        MarcarLinha(i, m_registros.at(i).ValorCarregado);
        m_registros[i].ValorPendente.clear();
    }
    RemoverDestaque();
}

void TFraKelvoCheckListBox::AceitarValores()
{
    // After this, DesfazerSelecao brings rows back to these values.
    for (TArrayRegistro& registro : m_registros)
        registro.ValorCarregado = registro.ValorAtual;
}

void TFraKelvoCheckListBox::Habilitar(bool Habilitado)
{
    // Disabling the title bar also stops column-title clicks, which eventFilter checks for.
    PnlTitulo->setEnabled(Habilitado);
    for (QFrame* painel : std::as_const(m_paineis))
        painel->setEnabled(Habilitado);
}

void TFraKelvoCheckListBox::RemoverDestaque()
{
    for (QFrame* painel : std::as_const(m_paineis))
        PintarPainel(painel, CorLinha);
    // The hint exists only once a label press has shown one.
    if (m_dica)
        m_dica->Esconder();
    m_linhaDestacada = -1;
}

void TFraKelvoCheckListBox::Destacar(int Linha, bool MostrarDica)
{
    RemoverDestaque();
    // Out-of-range rows such as -1 just clear any highlight.
    if (Linha < 0 || Linha >= m_paineis.size())
        return;
    PintarPainel(m_paineis.at(Linha), CorDestaque);
    m_linhaDestacada = Linha;
    if (MostrarDica) {
        // Created on first use and reused afterwards.
        if (!m_dica)
            m_dica = new TEspecialHint(this, IntervaloDica);
        const QPoint posicao = QCursor::pos();
        // Shows the row's full text at the cursor's screen position, DeslocamentoDica pixels
        // lower, so cut labels can be read.
        m_dica->Mostrar(
            m_rotulos.at(Linha)->toolTip(), posicao.y() + DeslocamentoDica, posicao.x(), LarguraMaximaDica);
    }
}

void TFraKelvoCheckListBox::AjustarMargemTitulo()
{
    const QScrollBar* barra = ScrCheckList->verticalScrollBar();
    const int borda = PnlScroll->frameWidth();
    // Example: a 2-pixel frame and a 15-pixel bar give a right margin of 17, and 2 while the bar
    // is hidden. isVisibleTo is relative to the scroll area, so it answers even while this frame
    // is itself hidden.
    const int direita = borda + (barra->isVisibleTo(ScrCheckList) ? barra->sizeHint().width() : 0);
    QMargins margens = PnlTitulo->layout()->contentsMargins();
    // The 4 matches the rows' left content margin, so the title text starts where the row labels
    // do.
    margens.setLeft(borda + 4);
    margens.setRight(direita);
    PnlTitulo->layout()->setContentsMargins(margens);
}

bool TFraKelvoCheckListBox::eventFilter(QObject* objeto, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    // Scroll bar events only adjust the margins and are never consumed.
    if (objeto == ScrCheckList->verticalScrollBar()) {
        if (tipo == QEvent::Show || tipo == QEvent::Hide || tipo == QEvent::Resize)
            AjustarMargemTitulo();
        return QWidget::eventFilter(objeto, evento);
    }
    const QVariant opcao = objeto->property(PropOpcao);
    if (opcao.isValid()) {
        // A column title acts on a left-button release, only while this frame and the title bar
        // are enabled; the release is still passed on.
        if (tipo == QEvent::MouseButtonRelease && isEnabled() && PnlTitulo->isEnabled()
            && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
            const int j = opcao.toInt();
            ExecutarProtegido(this, [this, j] { EscolherOpcaoTodos(j); });
        }
        return QWidget::eventFilter(objeto, evento);
    }
    const QVariant linha = objeto->property(PropLinha);
    if (linha.isValid()) {
        const bool ehRotulo = qobject_cast<QLabel*>(objeto) != nullptr;
        const bool ehCaixa = qobject_cast<QCheckBox*>(objeto) != nullptr;
        // Panels and labels highlight on a press; boxes highlight on focus, which covers both
        // clicks and keyboard tabbing, and their press is not consumed so they still toggle. Only
        // a label press shows the hint.
        if ((tipo == QEvent::MouseButtonPress && !ehCaixa) || (tipo == QEvent::FocusIn && ehCaixa)) {
            const int i = linha.toInt();
            ExecutarProtegido(this, [this, i, ehRotulo] { Destacar(i, ehRotulo); });
            // The label ignores the press, which would reach the row and hide the hint again.
            if (ehRotulo)
                return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}
