/*
 * Tests the picture frame bound to a blob field of a dataset. They cover fitting the image to its
 * box, which buttons show in each dataset state, importing from a file or the clipboard under a 64
 * KiB limit with confirmations, deleting the picture's record, and exporting. The fixture builds a
 * one-row client dataset and reaches it through a data source, so the frame reacts to each Edit,
 * Post or SetValue. Each test that opens dialogs scripts the answers with TDialogosRoteiro,
 * installed by a TGuardaDialogos for the test's scope. The scripted object then records every
 * call, so the tests can check the titles, texts and suggested values afterwards.
 */
#include "data/TDataSet.h"
#include "data/TDataSource.h"
#include "data/TField.h"
#include "support/DialogosRoteiro.h"
#include "ui/TFraDBImage.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Builds a solid-colour JPEG of the given size in memory. A uniform fill keeps the encoded bytes
// small, which the size-limit test relies on when it pads the result.
QByteArray Jpeg(int Largura, int Altura)
{
    QImage imagem(Largura, Altura, QImage::Format_RGB32);
    imagem.fill(Qt::darkCyan);
    QByteArray dados;
    QBuffer buffer(&dados);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "JPEG");
    return dados;
}

// Fills every pixel from a generator seeded with 42, so each run yields the same image. The OR
// sets the alpha byte so each pixel is opaque. Random pixels barely compress, which lets a large
// image exceed the JPEG size limit.
QImage Ruido(int Largura, int Altura)
{
    QImage imagem(Largura, Altura, QImage::Format_RGB32);
    QRandomGenerator gerador(42);
    for (int y = 0; y < Altura; ++y)
        for (int x = 0; x < Largura; ++x)
            imagem.setPixel(x, y, gerador.generate() | 0xff000000u);
    return imagem;
}

// Returns the message of an EKelvora thrown by the action, or an empty string when the action
// finishes without throwing. Other exception types pass through to the test.
QString MensagemDe(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const EKelvora& e) {
        return e.Mensagem();
    }
    return QString();
}

// A client record (key, name, photo) as a register window holds it; by default the photo lives
// in the same dataset as the record.
class ImagemTest : public ::testing::Test
{
protected:
    // One posted row with key 7 and a name, with Foto left null, so the frame starts without a
    // picture. The data source is linked only after the post. Tests that call Configurar therefore
    // start from a browse-state record.
    void SetUp() override
    {
        dts.AddField(QStringLiteral("IdCliente"), TFieldType::ftInteger);
        dts.AddField(QStringLiteral("NomeCliente"), TFieldType::ftString, 60);
        dts.AddField(QStringLiteral("Foto"), TFieldType::ftBlob);
        dts.CreateDataSet();
        dts.Append();
        Campo("IdCliente")->SetAsInteger(7);
        Campo("NomeCliente")->SetAsString(QStringLiteral("Ana Souza"));
        dts.Post();
        fonte.SetDataSet(&dts);
        ASSERT_TRUE(pasta.isValid());
    }

    TField* Campo(const char* nome) { return dts.FieldByName(QString::fromLatin1(nome)); }
    // Runs a full Edit, SetValue, Post cycle, so the frame sees the new photo as a posted change
    // in browse state.
    void DefinirFoto(const QByteArray& dados)
    {
        dts.Edit();
        Campo("Foto")->SetValue(dados);
        dts.Post();
    }
    // Box of 109 high by 100 wide, as the sizing cases show. Passing no name field leaves the
    // frame with nothing to build an export file name from.
    void Configurar(bool ComNome = true)
    {
        frame.Configurar(&fonte, Campo("Foto"), nullptr, 109, 100, ComNome ? Campo("NomeCliente") : nullptr,
            Campo("IdCliente"));
    }
    // Writes the bytes into the temporary folder, which is removed with the fixture, and returns
    // the full path for a scripted file dialog.
    QString Arquivo(const QString& nome, const QByteArray& dados)
    {
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
        return caminho;
    }
    // Which of import, paste, delete and export are visible, as "1"/"0".
    QString Botoes() const
    {
        QString r;
        // Characters follow this order: import, paste, delete, export. isVisibleTo asks about
        // visibility relative to the frame, so it works without showing a window.
        for (const QToolButton* b : { frame.SpeedButtonProcurar, frame.SpeedButtonImportarImagemDoClipboard,
                 frame.SpeedButtonLimpar, frame.SpeedButtonExportar })
            r += b->isVisibleTo(&frame) ? u'1' : u'0';
        return r;
    }

    // Declaration order matters: the frame is destroyed before the data source and dataset it
    // points at.
    TDataSet dts;
    TDataSource fonte;
    TFraDBImage frame;
    QTemporaryDir pasta;
};

// Each image is scaled to fit 100x109 while keeping its ratio, and small images are enlarged. For
// 400x300 the width limits: 100 by 300*100/400 = 75. For 300x400 the height limits: 300*109/400 =
// 81.75, which becomes 81, by 109.
TEST_F(ImagemTest, ImagemAjustadaAoQuadro)
{
    struct Caso
    {
        int Largura, Altura;
        QSize Esperado;
    };
    const Caso casos[] = {
        { 400, 300, QSize(100, 75) },
        { 50, 50, QSize(100, 100) },
        { 300, 400, QSize(81, 109) },
        { 100, 109, QSize(100, 109) },
        { 1000, 10, QSize(100, 1) },
    };
    Configurar();
    // With Foto null the image widget stays hidden until a photo arrives.
    EXPECT_FALSE(frame.ObjetoImagem->isVisibleTo(&frame));
    for (const Caso& c : casos) {
        DefinirFoto(Jpeg(c.Largura, c.Altura));
        EXPECT_TRUE(frame.ObjetoImagem->isVisibleTo(&frame)) << c.Largura << "x" << c.Altura;
        EXPECT_EQ(frame.ObjetoImagem->size(), c.Esperado) << c.Largura << "x" << c.Altura;
    }
}

// The frame checks the bytes as soon as the field changes, so the error already surfaces from the
// Post inside DefinirFoto. An explicit refresh raises the same message again.
TEST_F(ImagemTest, FotoQueNaoEJpegFalhaAoMostrar)
{
    Configurar();
    EXPECT_EQ(MensagemDe([&] { DefinirFoto(QByteArrayLiteral("GIF89a nao e JPEG")); }),
        QStringLiteral("A foto não é um arquivo JPEG válido."));
    EXPECT_EQ(
        MensagemDe([&] { frame.AtualizarImagem(); }), QStringLiteral("A foto não é um arquivo JPEG válido."));
}

// Buttons stay hidden in browse and insert state and show only while an existing, keyed record is
// being edited.
TEST_F(ImagemTest, BotoesSoAoAlterarORegistro)
{
    frame.Configurar(&fonte, Campo("Foto"), nullptr, 109, 100, Campo("NomeCliente"), Campo("IdCliente"));
    EXPECT_EQ(Botoes(), QStringLiteral("0000"));
    // One row along the bottom of the box, 1 pixel apart.
    int esquerda = 4;
    for (const QToolButton* b : { frame.SpeedButtonProcurar, frame.SpeedButtonImportarImagemDoClipboard,
             frame.SpeedButtonLimpar, frame.SpeedButtonExportar }) {
        // Each button's top edge sits 4 pixels above the bottom of the 109-pixel box. The next
        // button starts at this button's width plus 1.
        EXPECT_EQ(b->pos(), QPoint(esquerda, 109 - b->height() - 4)) << b->objectName().toStdString();
        esquerda += b->width() + 1;
    }

    // While inserting with a null key, the buttons stay hidden and importing is disabled.
    dts.Append();
    EXPECT_EQ(Botoes(), QStringLiteral("0000"));
    EXPECT_FALSE(frame.actImportarArquivo->isEnabled()); // no key yet
    Campo("IdCliente")->SetAsInteger(8);
    dts.Post();
    EXPECT_EQ(Botoes(), QStringLiteral("0000"));
    dts.Edit();
    EXPECT_EQ(Botoes(), QStringLiteral("1110")); // no picture to export
    EXPECT_TRUE(frame.actImportarArquivo->isEnabled());
    EXPECT_FALSE(frame.actApagar->isEnabled());
    EXPECT_EQ(frame.actImportarArquivo->text(), QStringLiteral("Importar arquivo com imagem"));
    // Setting the photo while editing is enough to show export, enable delete, and rename the
    // import action and its button tooltip.
    Campo("Foto")->SetValue(Jpeg(20, 20));
    EXPECT_EQ(Botoes(), QStringLiteral("1111"));
    EXPECT_TRUE(frame.actApagar->isEnabled());
    EXPECT_EQ(frame.actImportarArquivo->text(), QStringLiteral("Alterar imagem"));
    EXPECT_EQ(frame.SpeedButtonProcurar->toolTip(), QStringLiteral("Alterar imagem"));
    dts.Post();
    EXPECT_EQ(Botoes(), QStringLiteral("0000"));

    // Without a name field nothing can be exported.
    frame.Configurar(&fonte, Campo("Foto"), nullptr, 109, 100, nullptr, Campo("IdCliente"));
    dts.Edit();
    EXPECT_EQ(Botoes(), QStringLiteral("1110"));
    dts.Cancel();
    // Closing the dataset hides the picture.
    dts.Close();
    EXPECT_FALSE(frame.ObjetoImagem->isVisibleTo(&frame));
}

// The first call puts the two actions into the menu. Reconfiguring with no menu does not take them
// out, and the order stays import, then delete.
TEST_F(ImagemTest, MenuRecebeAsDuasAcoes)
{
    QMenu menu;
    QMenu* const semMenu = nullptr;
    frame.Configurar(&fonte, Campo("Foto"), &menu, 109, 100, Campo("NomeCliente"), Campo("IdCliente"));
    frame.Configurar(&fonte, Campo("Foto"), semMenu, 109, 100, Campo("NomeCliente"), Campo("IdCliente"));
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions()[0], frame.actImportarArquivo);
    EXPECT_EQ(menu.actions()[1], frame.actApagar);
    EXPECT_EQ(frame.actApagar->text(), QStringLiteral("Apagar imagem"));
}

// The limit is inclusive: 65536 bytes is accepted and 65537 is refused. A refused or invalid file
// leaves the stored photo untouched. Each ImportarArquivo opens exactly one file dialog and no
// question while browsing, hence four recorded calls.
TEST_F(ImagemTest, ImportarArquivoAteOLimite)
{
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    Configurar();
    const QByteArray original = Jpeg(30, 30);
    DefinirFoto(original);

    // A valid JPEG padded to the size wanted; readers stop at its end marker.
    const auto comTamanho = [](qint64 tamanho) {
        QByteArray dados = Jpeg(40, 30);
        // The padding is the wanted size minus the JPEG's own length, so the 40x30 JPEG must stay
        // below 65536 bytes.
        dados.append(QByteArray(int(tamanho - dados.size()), '\0'));
        return dados;
    };
    const QByteArray limite = comTamanho(65536);
    const QByteArray grande = comTamanho(65537);

    roteiro.ResponderArquivo(Arquivo(QStringLiteral("grande.jpg"), grande));
    EXPECT_EQ(MensagemDe([&] { frame.ImportarArquivo(); }),
        QStringLiteral("A imagem não pode ser importada porque é maior que 64 KBytes."));
    EXPECT_EQ(Campo("Foto")->AsBytes(), original);

    roteiro.ResponderArquivo(Arquivo(QStringLiteral("texto.jpg"), QByteArrayLiteral("nao e uma foto")));
    EXPECT_EQ(
        MensagemDe([&] { frame.ImportarArquivo(); }), QStringLiteral("A foto não é um arquivo JPEG válido."));
    EXPECT_EQ(Campo("Foto")->AsBytes(), original);

    roteiro.ResponderArquivo(Arquivo(QStringLiteral("limite.JPG"), limite));
    frame.ImportarArquivo();
    EXPECT_EQ(Campo("Foto")->AsBytes(), limite);
    // The frame edits and posts the record itself, returning to browse. The 40x30 picture is shown
    // at 100x75.
    EXPECT_EQ(dts.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(frame.ObjetoImagem->size(), QSize(100, 75));

    roteiro.ResponderArquivo(QString()); // cancelled
    frame.ImportarArquivo();
    EXPECT_EQ(Campo("Foto")->AsBytes(), limite);

    ASSERT_EQ(roteiro.Chamadas().size(), 4u);
    EXPECT_EQ(roteiro.Chamadas()[0].Tipo, TDialogosRoteiro::TTipoChamada::AbrirArquivo);
    EXPECT_EQ(roteiro.Chamadas()[0].Texto, QStringLiteral("Arquivos JPEG|*.JPG;*.JPEG"));
}

// Importing while the record has unsaved changes asks first, because saving the picture posts the
// whole record. The answer no aborts with EAbort and keeps edit state and a null photo. The calls
// alternate file dialog, question, so index 1 is the first question.
TEST_F(ImagemTest, ImportarDuranteAlteracaoPedeConfirmacao)
{
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    Configurar();
    const QByteArray nova = Jpeg(60, 40);
    const QString arquivo = Arquivo(QStringLiteral("nova.jpg"), nova);

    dts.Edit();
    Campo("NomeCliente")->SetAsString(QStringLiteral("Ana S."));
    roteiro.ResponderArquivo(arquivo).ResponderPergunta(false);
    EXPECT_THROW(frame.ImportarArquivo(), EAbort);
    EXPECT_TRUE(Campo("Foto")->IsNull());
    EXPECT_EQ(dts.State(), TDataSetState::dsEdit);

    roteiro.ResponderArquivo(arquivo).ResponderPergunta(true);
    frame.ImportarArquivo();
    EXPECT_EQ(Campo("Foto")->AsBytes(), nova);
    // The record was saved with the picture, the other change included.
    EXPECT_EQ(dts.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Campo("NomeCliente")->AsString(), QStringLiteral("Ana S."));
    ASSERT_EQ(roteiro.Chamadas().size(), 4u);
    EXPECT_EQ(roteiro.Chamadas()[1].Texto,
        QStringLiteral("A alteração da imagem será confirmada automaticamente. Confirma?"));
}

// A new record with a null key, or with key 0, is refused before any dialog opens.
TEST_F(ImagemTest, ImportarSemChaveExigeConfirmarInsercao)
{
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    Configurar();
    dts.Append();
    EXPECT_EQ(MensagemDe([&] { frame.ImportarArquivo(); }),
        QStringLiteral("Para determinar a imagem é necessário confirmar a inserção."));
    Campo("IdCliente")->SetAsInteger(0);
    EXPECT_EQ(MensagemDe([&] { frame.ImportarArquivo(); }),
        QStringLiteral("Para determinar a imagem é necessário confirmar a inserção."));
    EXPECT_TRUE(roteiro.Chamadas().empty());
}

// A click on the paste button reports errors through the installed handler, not by throwing into
// the test, so errors are collected into a list. The paste question says "efetuada" where the file
// import says "confirmada". A 40x30 noise image still encodes under the limit.
TEST_F(ImagemTest, ColarDaAreaDeTransferencia)
{
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    QStringList erros;
    DefinirTratadorErros([&](QObject*, std::exception_ptr erro) { erros << MensagemDoErro(erro); });
    Configurar();
    dts.Edit();
    QClipboard* clipboard = QGuiApplication::clipboard();

    clipboard->setImage(Ruido(40, 30));
    roteiro.ResponderPergunta(false);
    frame.SpeedButtonImportarImagemDoClipboard->click();
    EXPECT_TRUE(Campo("Foto")->IsNull());
    EXPECT_EQ(roteiro.Chamadas().back().Titulo, QStringLiteral("Confirmação"));
    EXPECT_EQ(roteiro.Chamadas().back().Texto,
        QStringLiteral("A alteração da imagem será efetuada automaticamente. Confirma?"));

    roteiro.ResponderPergunta(true);
    frame.SpeedButtonImportarImagemDoClipboard->click();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'|').toStdString();
    QImage lida;
    // The clipboard image is stored re-encoded as JPEG at its original size.
    ASSERT_TRUE(lida.loadFromData(Campo("Foto")->AsBytes(), "JPEG"));
    EXPECT_EQ(lida.size(), QSize(40, 30));
    EXPECT_EQ(dts.State(), TDataSetState::dsBrowse);
    const QByteArray guardada = Campo("Foto")->AsBytes();

    // Noise does not compress: far above 64 KiB as JPEG.
    clipboard->setImage(Ruido(400, 400));
    roteiro.ResponderPergunta(true);
    // Calling ColarImagem directly, not through the button, lets the size error reach MensagemDe.
    // The picture saved by the previous paste stays.
    EXPECT_EQ(MensagemDe([&] { frame.ColarImagem(); }),
        QStringLiteral("A imagem não pode ser importada porque é maior que 64 KBytes."));
    EXPECT_EQ(Campo("Foto")->AsBytes(), guardada);
    DefinirTratadorErros(nullptr);
}

// Only the start of the message is fixed, since the text after "Detalhes: " varies.
TEST_F(ImagemTest, ColarSemImagemNaAreaDeTransferencia)
{
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    Configurar();
    QGuiApplication::clipboard()->setText(QStringLiteral("apenas texto"));
    roteiro.ResponderPergunta(true);
    const QString mensagem = MensagemDe([&] { frame.ColarImagem(); });
    EXPECT_TRUE(mensagem.startsWith(QStringLiteral(
        "Formato de imagem inválido. Verifique se o conteúdo é realmente uma imagem.\nDetalhes: ")))
        << mensagem.toStdString();
    EXPECT_TRUE(Campo("Foto")->IsNull());
}

// The photo field lives in a dataset of its own, while the key comes from the client dataset.
// Deleting removes the photo's row only after a yes: the first answer, no, keeps it. The client
// row is untouched.
TEST_F(ImagemTest, ApagarExcluiORegistroDaFoto)
{
    // The photo in a module of its own, as the client register keeps it.
    TDataSet fotos;
    fotos.AddField(QStringLiteral("IdCliente"), TFieldType::ftInteger);
    fotos.AddField(QStringLiteral("Foto"), TFieldType::ftBlob);
    fotos.CreateDataSet();
    fotos.Append();
    fotos.FieldByName(QStringLiteral("IdCliente"))->SetAsInteger(7);
    fotos.FieldByName(QStringLiteral("Foto"))->SetValue(Jpeg(10, 10));
    fotos.Post();

    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    frame.Configurar(
        &fonte, fotos.FieldByName(QStringLiteral("Foto")), nullptr, 109, 100, nullptr, Campo("IdCliente"));
    EXPECT_TRUE(frame.ObjetoImagem->isVisibleTo(&frame));

    roteiro.ResponderPergunta(false).ResponderPergunta(true);
    frame.actApagar->trigger();
    EXPECT_EQ(fotos.RecordCount(), 1);
    frame.actApagar->trigger();
    EXPECT_EQ(fotos.RecordCount(), 0);
    EXPECT_EQ(dts.RecordCount(), 1);
    EXPECT_FALSE(frame.ObjetoImagem->isVisibleTo(&frame));
    EXPECT_FALSE(frame.actApagar->isEnabled());
    ASSERT_EQ(roteiro.Chamadas().size(), 2u);
    EXPECT_EQ(roteiro.Chamadas()[0].Texto, QStringLiteral("Confirma exclusão da imagem?"));
}

// Export writes the stored bytes unchanged. The suggested file name is the name field plus ".jpg".
// A name of only spaces gives an empty suggestion, and an empty answer cancels without writing.
TEST_F(ImagemTest, ExportarComONomeDoRegistro)
{
    TDialogosRoteiro roteiro;
    TGuardaDialogos guarda(roteiro);
    Configurar();
    const QByteArray foto = Jpeg(30, 20);
    DefinirFoto(foto);

    const QString destino = pasta.filePath(QStringLiteral("saida.jpg"));
    roteiro.ResponderArquivo(destino);
    frame.ExportarImagem();
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), foto);

    dts.Edit();
    Campo("NomeCliente")->SetAsString(QStringLiteral("   "));
    dts.Post();
    roteiro.ResponderArquivo(QString());
    frame.ExportarImagem();

    ASSERT_EQ(roteiro.Chamadas().size(), 2u);
    EXPECT_EQ(roteiro.Chamadas()[0].Tipo, TDialogosRoteiro::TTipoChamada::SalvarArquivo);
    EXPECT_EQ(roteiro.Chamadas()[0].Texto, QStringLiteral("Imagem JPEG (*.jpg)|*.jpg|"));
    EXPECT_EQ(roteiro.Chamadas()[0].Valor, QStringLiteral("Ana Souza.jpg"));
    EXPECT_EQ(roteiro.Chamadas()[1].Valor, QString());
}

} // namespace
