#pragma once

#include <QByteArray>
#include <QFrame>
#include <QPointer>
#include <QString>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class TDataSet;
class TDataSource;
class TField;

/// Shows a JPEG picture stored in a blob field, fitted into a box of a given size, and lets
/// the user load it from a file, paste it from the clipboard, delete it or save it to a file.
/// Pictures are stored as JPEG data of at most 64 KiB.
///
/// The data source's state and data changes drive the frame; the picture field's own dataset
/// (which may belong to another module) is the one edited, saved and deleted. Fields are
/// remembered by dataset and name, so they survive the dataset being reopened.
class TFraDBImage : public QFrame
{
    Q_OBJECT

public:
    explicit TFraDBImage(QWidget* parent = nullptr);
    ~TFraDBImage() override;

    /// The largest picture accepted, in bytes.
    static constexpr qint64 TamanhoMaximo = 65536;

    /// Stores the configuration, adds the two actions to Menu (when given), hooks the data
    /// source's data and state changes and runs both once, and places the buttons in a row at
    /// the bottom of the box. CampoNome (optional) names the exported file; CampoChave
    /// (optional) is the record's key, which must be set before a picture can be loaded.
    void Configurar(TDataSource* DataSource, TField* CampoImagem, QMenu* Menu, int AlturaQuadro,
        int LarguraQuadro, TField* CampoNome, TField* CampoChave);

    /// Shows the stored picture fitted into the box and updates the actions and buttons.
    /// A stored picture that is not JPEG raises "A foto não é um arquivo JPEG válido.".
    void AtualizarImagem();
    /// Loads a JPEG file chosen in the open dialog (actImportarArquivo).
    void ImportarArquivo();
    /// Stores the clipboard's picture as JPEG, after a confirmation.
    void ColarImagem();
    /// Deletes the picture's record after a confirmation (actApagar).
    void ApagarImagem();
    /// Writes the stored bytes to the file chosen in the save dialog.
    void ExportarImagem();

    /// Hides the four buttons for good: the picture is shown, never changed here.
    void OcultarBotoes();

    /// The size a picture is shown at in a box of LarguraQuadro x AlturaQuadro: scaled (up or
    /// down) to fit, keeping its proportions, truncated to whole pixels.
    static QSize TamanhoAjustado(QSize Imagem, int AlturaQuadro, int LarguraQuadro);

    QFrame* Panel = nullptr;
    QLabel* ObjetoImagem = nullptr;
    QToolButton* SpeedButtonProcurar = nullptr;
    QToolButton* SpeedButtonImportarImagemDoClipboard = nullptr;
    QToolButton* SpeedButtonLimpar = nullptr;
    QToolButton* SpeedButtonExportar = nullptr;
    QAction* actImportarArquivo = nullptr;
    QAction* actApagar = nullptr;

private:
    TField* Campo(const QPointer<TDataSet>& dataSet, const QString& nome) const;
    TField* CampoImagem() const;
    TField* CampoNome() const;
    TField* CampoChave() const;
    bool ImagemPreenchida() const;
    bool ChavePreenchida() const;
    void AoMudarDados();
    void AoMudarEstado();
    void AtualizarBotoes();
    void GravarImagem(const QByteArray& Dados);
    void Desconectar();

    QWidget* m_area = nullptr;
    bool m_botoesOcultos = false;
    QPointer<TDataSource> m_dataSource;
    QPointer<TDataSet> m_dataSetImagem;
    QString m_nomeCampoImagem;
    QPointer<TDataSet> m_dataSetNome;
    QString m_nomeCampoNome;
    QPointer<TDataSet> m_dataSetChave;
    QString m_nomeCampoChave;
    int m_alturaQuadro = 0;
    int m_larguraQuadro = 0;
    int m_idMudarDados = 0;
    int m_idMudarEstado = 0;
};
