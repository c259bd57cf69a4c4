/*
 * Shows a JPEG held in a blob field inside a box of fixed size and lets the user load, paste,
 * delete or export it. Configurar remembers each field as a dataset plus a field name and hooks
 * the data source's data and state changes. Data changes redraw the picture through
 * AtualizarImagem, and state changes decide whether the picture and the buttons are visible.
 * Loading and pasting both end in GravarImagem, which edits and posts the picture's own dataset
 * and puts things back if the save fails.
 */
#include "ui/TFraDBImage.h"

#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "ui/Dialogos.h"
#include "ui/TDmImagem.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QSaveFile>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString TextoImportar = QStringLiteral("Importar arquivo com imagem");
const QString TextoAlterar = QStringLiteral("Alterar imagem");
const QString MensagemMuitoGrande
    = QStringLiteral("A imagem não pode ser importada porque é maior que 64 KBytes.");
const QString MensagemJpegInvalido = QStringLiteral("A foto não é um arquivo JPEG válido.");
// Side of each square button in pixels; Configurar also uses it to place the row of buttons 4
// pixels above the box's bottom edge.
constexpr int TamanhoBotao = 22;

// Naming the format makes any data that is not JPEG fail, even when Qt could read it in another
// format.
bool LerJpeg(const QByteArray& dados, QImage& imagem)
{
    return imagem.loadFromData(dados, "JPEG");
}

// ChavePreenchida compares integer keys with 0 and compares other keys with the empty string.
bool EhCampoInteiro(const TField* campo)
{
    return campo->DataType() == TFieldType::ftInteger || campo->DataType() == TFieldType::ftLargeint;
}

// A null, closed or empty dataset has no current row, so no field value is read from it.
bool DataSetComLinhas(const TDataSet* dataSet)
{
    return dataSet && dataSet->Active() && !dataSet->IsEmpty();
}

} // namespace

TFraDBImage::TFraDBImage(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FraDBImage"));

    Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFrameShape(QFrame::Box);
    Panel->setFrameShadow(QFrame::Plain);
    Panel->setLineWidth(1);
    Panel->setBackgroundRole(QPalette::Base);
    Panel->setAutoFillBackground(true);
    auto* fora = new QVBoxLayout(this);
    fora->setContentsMargins(0, 0, 0, 0);
    fora->addWidget(Panel);

    // The box the picture is fitted into; the buttons lie over its bottom edge.
    m_area = new QWidget(Panel);
    auto* dentro = new QVBoxLayout(Panel);
    dentro->setContentsMargins(1, 1, 1, 1);
    dentro->addWidget(m_area);

    ObjetoImagem = new QLabel(m_area);
    ObjetoImagem->setObjectName(QStringLiteral("ObjetoImagem"));
    // The label stretches the pixmap to its own size, and AtualizarImagem sizes the label with
    // TamanhoAjustado, so the picture keeps its proportions.
    ObjetoImagem->setScaledContents(true);
    ObjetoImagem->hide();

    actImportarArquivo = new QAction(TextoImportar, this);
    actImportarArquivo->setObjectName(QStringLiteral("actImportarArquivo"));
    actImportarArquivo->setToolTip(TextoImportar);
    actImportarArquivo->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Procurar));
    actApagar = new QAction(QStringLiteral("Apagar imagem"), this);
    actApagar->setObjectName(QStringLiteral("actApagar"));
    actApagar->setToolTip(QStringLiteral("Apagar imagem"));
    actApagar->setIcon(IconeImagem(TListaImagem::imlCadastro, ImagemCadastro::Limpar));
    connect(actImportarArquivo, &QAction::triggered, this, Protegido(this, [this] { ImportarArquivo(); }));
    connect(actApagar, &QAction::triggered, this, Protegido(this, [this] { ApagarImagem(); }));

    const auto botao = [this](const char* nome, const QString& dica, int imagem) {
        auto* b = new QToolButton(m_area);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoRaise(true);
        b->setToolTip(dica);
        b->setIcon(IconeImagem(TListaImagem::imlCadastro, imagem));
        b->setFixedSize(TamanhoBotao, TamanhoBotao);
        b->hide();
        return b;
    };
    SpeedButtonProcurar = botao("SpeedButtonProcurar", TextoImportar, ImagemCadastro::Procurar);
    // The button takes its icon, text, tooltip and enabled state from the action, so enabling or
    // renaming actImportarArquivo changes the button too.
    SpeedButtonProcurar->setDefaultAction(actImportarArquivo);
    SpeedButtonImportarImagemDoClipboard = botao("SpeedButtonImportarImagemDoClipboard",
        QStringLiteral("Colar imagem da área de transferência"), ImagemCadastro::Importar);
    SpeedButtonLimpar = botao("SpeedButtonLimpar", QStringLiteral("Apagar imagem"), ImagemCadastro::Limpar);
    SpeedButtonLimpar->setDefaultAction(actApagar);
    SpeedButtonExportar
        = botao("SpeedButtonExportar", QStringLiteral("Exportar imagem"), ImagemCadastro::Exportar);
    connect(SpeedButtonImportarImagemDoClipboard, &QToolButton::clicked, this,
        Protegido(this, [this] { ColarImagem(); }));
    connect(SpeedButtonExportar, &QToolButton::clicked, this, Protegido(this, [this] { ExportarImagem(); }));

    // Right-clicking the box or the picture shows the import and delete actions as a context menu.
    for (QWidget* w : { static_cast<QWidget*>(Panel), static_cast<QWidget*>(ObjetoImagem) }) {
        w->addAction(actImportarArquivo);
        w->addAction(actApagar);
        w->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
}

TFraDBImage::~TFraDBImage()
{
    // Unhooking here stops the data source from calling handlers that capture this frame after it
    // is gone.
    Desconectar();
}

void TFraDBImage::Desconectar()
{
    // m_dataSource is a QPointer, so a data source destroyed first is skipped instead of being
    // dereferenced.
    if (m_dataSource) {
        m_dataSource->OnDataChange.Desconectar(m_idMudarDados);
        m_dataSource->OnStateChange.Desconectar(m_idMudarEstado);
    }
    m_idMudarDados = 0;
    m_idMudarEstado = 0;
}

void TFraDBImage::Configurar(TDataSource* DataSource, TField* CampoImagem, QMenu* Menu, int AlturaQuadro,
    int LarguraQuadro, TField* CampoNome, TField* CampoChave)
{
    // Without this, each new Configurar call would add another pair of handlers to the data
    // source.
    Desconectar();
    m_dataSource = DataSource;
    m_dataSetImagem = CampoImagem ? CampoImagem->DataSet() : nullptr;
    m_nomeCampoImagem = CampoImagem ? CampoImagem->FieldName() : QString();
    m_dataSetNome = CampoNome ? CampoNome->DataSet() : nullptr;
    m_nomeCampoNome = CampoNome ? CampoNome->FieldName() : QString();
    m_dataSetChave = CampoChave ? CampoChave->DataSet() : nullptr;
    m_nomeCampoChave = CampoChave ? CampoChave->FieldName() : QString();
    m_alturaQuadro = AlturaQuadro;
    m_larguraQuadro = LarguraQuadro;

    if (Menu) {
        Menu->addAction(actImportarArquivo);
        Menu->addAction(actApagar);
    }

    // Example: with a box 100 high, topo is 100 - 22 - 4 = 74, and the buttons start at x 4, 27,
    // 50 and 73, each 22 wide plus 1 pixel of gap.
    m_area->setFixedSize(LarguraQuadro, AlturaQuadro);
    const int topo = AlturaQuadro - TamanhoBotao - 4;
    int esquerda = 4;
    for (QToolButton* b : { SpeedButtonProcurar, SpeedButtonImportarImagemDoClipboard, SpeedButtonLimpar,
             SpeedButtonExportar }) {
        b->move(esquerda, topo);
        b->raise();
        esquerda += b->width() + 1;
    }

    // The data source's other handlers stay connected and run as before.
    if (m_dataSource) {
        m_idMudarDados = m_dataSource->OnDataChange.Conectar([this](TField*) { AoMudarDados(); });
        m_idMudarEstado = m_dataSource->OnStateChange.Conectar([this] { AoMudarEstado(); });
    }
    // Running both now makes the frame match the current record and state at once. AoMudarDados
    // goes first because AoMudarEstado reads the pixmap it loads.
    AoMudarDados();
    AoMudarEstado();
}

TField* TFraDBImage::Campo(const QPointer<TDataSet>& dataSet, const QString& nome) const
{
    // Returns nullptr when the dataset has been destroyed or no field name was configured.
    return dataSet && !nome.isEmpty() ? dataSet->FindField(nome) : nullptr;
}

TField* TFraDBImage::CampoImagem() const
{
    return Campo(m_dataSetImagem, m_nomeCampoImagem);
}

TField* TFraDBImage::CampoNome() const
{
    return Campo(m_dataSetNome, m_nomeCampoNome);
}

TField* TFraDBImage::CampoChave() const
{
    return Campo(m_dataSetChave, m_nomeCampoChave);
}

bool TFraDBImage::ImagemPreenchida() const
{
    TField* campo = CampoImagem();
    return campo && DataSetComLinhas(m_dataSetImagem) && !campo->IsNull() && !campo->AsBytes().isEmpty();
}

bool TFraDBImage::ChavePreenchida() const
{
    TField* chave = CampoChave();
    if (!chave || !DataSetComLinhas(m_dataSetChave) || chave->IsNull())
        return false;
    // A key of 0 or an empty string counts as not set, for example on a new record that has no key
    // yet.
    return EhCampoInteiro(chave) ? chave->AsLargeInt() != 0 : !chave->AsString().isEmpty();
}

// Example: a 400x200 picture in a box 100 high and 150 wide gives fator = min(0.5, 0.375), so
// 150x75. A 50x50 picture gives min(2, 3), so it is scaled up to 100x100. A zero dimension returns
// 0x0 and avoids dividing by zero.
QSize TFraDBImage::TamanhoAjustado(QSize Imagem, int AlturaQuadro, int LarguraQuadro)
{
    if (Imagem.width() <= 0 || Imagem.height() <= 0)
        return QSize(0, 0);
    const double fator = qMin(double(AlturaQuadro) / Imagem.height(), double(LarguraQuadro) / Imagem.width());
    return QSize(int(Imagem.width() * fator), int(Imagem.height() * fator));
}

void TFraDBImage::AtualizarImagem()
{
    // The label is cleared before decoding, so a failed decode leaves no old picture on screen.
    // The exception is thrown before the actions and buttons below are updated.
    ObjetoImagem->hide();
    ObjetoImagem->clear();
    // The label is reset to the whole box and then shrunk to the fitted size, so the picture sits
    // at the box's top-left corner.
    ObjetoImagem->setGeometry(0, 0, m_larguraQuadro, m_alturaQuadro);

    const bool preenchida = ImagemPreenchida();
    if (preenchida) {
        QImage imagem;
        if (!LerJpeg(CampoImagem()->AsBytes(), imagem))
            throw EKelvora(MensagemJpegInvalido);
        ObjetoImagem->resize(TamanhoAjustado(imagem.size(), m_alturaQuadro, m_larguraQuadro));
        ObjetoImagem->setPixmap(QPixmap::fromImage(imagem));
        ObjetoImagem->show();
    }

    actApagar->setEnabled(preenchida);
    // The import action's enabled state and text are managed only when a key field is configured.
    if (!m_nomeCampoChave.isEmpty()) {
        const bool chave = ChavePreenchida();
        actImportarArquivo->setEnabled(chave);
        if (chave) {
            const QString texto = preenchida ? TextoAlterar : TextoImportar;
            actImportarArquivo->setText(texto);
            actImportarArquivo->setToolTip(texto);
        }
    }
    AtualizarBotoes();
}

void TFraDBImage::AoMudarDados()
{
    AtualizarImagem();
}

void TFraDBImage::AoMudarEstado()
{
    const TDataSet* dataSet = m_dataSource ? m_dataSource->DataSet() : nullptr;
    // Visible while the dataset is open; without a picture there is nothing to show.
    ObjetoImagem->setVisible(dataSet && dataSet->Active() && !ObjetoImagem->pixmap().isNull());
    AtualizarBotoes();
}

void TFraDBImage::AtualizarBotoes()
{
    // The buttons appear only in dsEdit, and never after OcultarBotoes. Export also needs a name
    // field and a stored picture.
    const bool editando = !m_botoesOcultos && m_dataSource && m_dataSource->State() == TDataSetState::dsEdit;
    SpeedButtonProcurar->setVisible(editando);
    SpeedButtonImportarImagemDoClipboard->setVisible(editando);
    SpeedButtonLimpar->setVisible(editando);
    SpeedButtonExportar->setVisible(editando && !m_nomeCampoNome.isEmpty() && ImagemPreenchida());
}

void TFraDBImage::OcultarBotoes()
{
    // Nothing in this file sets the flag back to false.
    m_botoesOcultos = true;
    AtualizarBotoes();
}

// Does nothing when the picture field cannot be found. The save posts the whole record, which is
// why the callers ask for confirmation first.
void TFraDBImage::GravarImagem(const QByteArray& Dados)
{
    TField* campo = CampoImagem();
    if (!campo)
        return;
    TDataSet* dataSet = m_dataSetImagem;
    const bool jaEditando = dataSet->EmEdicao();
    // The previous value is kept only when the dataset was already being edited, so it can be put
    // back on failure.
    const QVariant anterior = jaEditando ? campo->Value() : QVariant();
    dataSet->Edit();
    try {
        campo->SetValue(Dados);
        dataSet->Post();
    } catch (...) {
        // A refused save leaves the stored picture as it was.
        try {
            if (jaEditando)
                campo->SetValue(anterior);
            else
                dataSet->Cancel();
        } catch (...) {
        }
        throw;
    }
    AtualizarImagem();
}

void TFraDBImage::ImportarArquivo()
{
    // When a key field is configured, a picture can be loaded only after the record's key is set.
    if (!m_nomeCampoChave.isEmpty() && !ChavePreenchida())
        throw EKelvora(QStringLiteral("Para determinar a imagem é necessário confirmar a inserção."));

    const QString arquivo = Dialogos().AbrirArquivo(QString(), QStringLiteral("Arquivos JPEG|*.JPG;*.JPEG"));
    if (arquivo.isEmpty())
        return;

    // Asks only when the data source is in dsEdit, because GravarImagem will post the pending
    // edit. Declining calls Abortar instead of simply returning.
    if (m_dataSource && m_dataSource->State() == TDataSetState::dsEdit
        && !Dialogos().PerguntaSimNao(QStringLiteral("Mensagem de confirmação"),
            QStringLiteral("A alteração da imagem será confirmada "
                           "automaticamente. Confirma?"),
            TTipoMensagem::Confirmacao))
        Abortar();

    QFile arquivoImagem(arquivo);
    if (!arquivoImagem.open(QIODevice::ReadOnly))
        throw EKelvora(QStringLiteral("Não foi possível abrir o arquivo \"") + arquivo
            + QStringLiteral("\": ") + arquivoImagem.errorString());
    // The file's size is checked before it is read, so a large file is never loaded. Exactly 65536
    // bytes is accepted.
    if (arquivoImagem.size() > TamanhoMaximo)
        throw EKelvora(MensagemMuitoGrande);
    const QByteArray dados = arquivoImagem.readAll();
    // A file that is not JPEG would make every later display of the record fail.
    QImage imagem;
    if (!LerJpeg(dados, imagem))
        throw EKelvora(MensagemJpegInvalido);
    GravarImagem(dados);
}

// Unlike ImportarArquivo, this does not check the key first. The picture is encoded as JPEG, so
// the stored data is always JPEG.
void TFraDBImage::ColarImagem()
{
    if (!Dialogos().PerguntaSimNao(QStringLiteral("Confirmação"),
            QStringLiteral("A alteração da imagem será efetuada automaticamente. "
                           "Confirma?"),
            TTipoMensagem::Confirmacao))
        return;

    const auto formatoInvalido = [](const QString& detalhes) {
        return EKelvora(QStringLiteral("Formato de imagem inválido. Verifique se o conteúdo é realmente "
                                       "uma imagem.\nDetalhes: ")
            + detalhes);
    };
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* conteudo = clipboard ? clipboard->mimeData() : nullptr;
    if (!conteudo || !conteudo->hasImage())
        throw formatoInvalido(QStringLiteral("a área de transferência não contém uma imagem."));
    const QImage imagem = clipboard->image();
    if (imagem.isNull())
        throw formatoInvalido(QStringLiteral("a imagem da área de transferência não pôde ser lida."));

    QByteArray dados;
    QBuffer buffer(&dados);
    buffer.open(QIODevice::WriteOnly);
    if (!imagem.save(&buffer, "JPEG"))
        throw formatoInvalido(QStringLiteral("a imagem não pôde ser convertida para JPEG."));
    buffer.close();
    // The limit applies to the encoded JPEG bytes, not to the size of the picture on the
    // clipboard.
    if (dados.size() > TamanhoMaximo)
        throw EKelvora(MensagemMuitoGrande);
    GravarImagem(dados);
}

void TFraDBImage::ApagarImagem()
{
    if (!Dialogos().PerguntaSimNao(QStringLiteral("Mensagem de confirmação"),
            QStringLiteral("Confirma exclusão da imagem?"), TTipoMensagem::Confirmacao))
        return;
    // This deletes the whole current record of the picture's dataset, not just the field. The
    // display is refreshed even when the dataset is gone.
    if (m_dataSetImagem)
        m_dataSetImagem->Delete();
    AtualizarImagem();
}

void TFraDBImage::ExportarImagem()
{
    TField* nome = CampoNome();
    const QString texto = nome ? nome->AsString() : QString();
    // A blank name gives no suggested file name. Otherwise the name field's text plus ".jpg" is
    // suggested.
    const QString sugerido = texto.trimmed().isEmpty() ? QString() : texto + QStringLiteral(".jpg");
    const QString arquivo = Dialogos().SalvarArquivo(
        QString(), QStringLiteral("Imagem JPEG (*.jpg)|*.jpg|"), sugerido, QString());
    if (arquivo.isEmpty())
        return;
    TField* campo = CampoImagem();
    // The stored bytes are written as they are, without decoding or encoding.
    const QByteArray dados = campo ? campo->AsBytes() : QByteArray();
    QSaveFile saida(arquivo);
    // QSaveFile replaces the target file only on commit, so a failed or short write leaves any
    // existing file unchanged.
    if (!saida.open(QIODevice::WriteOnly) || saida.write(dados) != dados.size() || !saida.commit())
        throw EKelvora(QStringLiteral("Não foi possível gravar o arquivo \"") + arquivo
            + QStringLiteral("\": ") + saida.errorString());
}
