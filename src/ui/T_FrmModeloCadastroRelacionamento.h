#pragma once

#include "data/T_DmModeloDataset.h"
#include "ui/T_FrmModeloCadastro.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

class DatasetModel;
class QGroupBox;
class QLabel;
class QListWidget;
class QModelIndex;
class QPushButton;
class QTableView;
class QTimer;
class T_FrmModeloCadastroToolbar;

/// One candidate that is not related yet: its display text and its three key values.
struct TItemRelacionamento
{
    QVariant Display;
    QVariant Chave1;
    QVariant Chave2;
    QVariant Chave3;
};

/// The candidates not related, parallel to the rows of the candidate list box.
using TListaItemRelacionamento = QList<TItemRelacionamento>;

/// A modal window that edits a many-to-many relationship between one record and a set of
/// candidates: the candidates not related on the left, the related ones on the right, arrows
/// between them. The relationship module's dts returns one row per candidate with a flag
/// "V" (related) or "F"; relating appends a row (written when saved with F5), unrelating
/// deletes one.
///
///     auto* modulo = new TDmUsuarioGrupo(nullptr, conexao);
///     modulo->FiltrarPorUsuario(id);
///     T_FrmModeloCadastroRelacionamento janela(this);
///     janela.MostrarRelacionamento("Grupos do operador " + nome, modulo, -1,
///         "IdGrupo", "IdGrupo", "IdGrupo", "FlagParticipante", "NomeGrupo");
class T_FrmModeloCadastroRelacionamento : public T_FrmModeloCadastro
{
    Q_OBJECT

public:
    /// Margin between the grid's width and its one column, in pixels.
    static constexpr int MargemColunaGrade = 24;
    static constexpr int IntervaloHint = 3000;

    explicit T_FrmModeloCadastroRelacionamento(QWidget* parent = nullptr);
    ~T_FrmModeloCadastroRelacionamento() override;

    QWidget* TabSheet1;
    T_FrmModeloCadastroToolbar* ToolbarRelacionamento;
    QLabel* LbNaoParticipante;
    QListWidget* ListBoxNaoParticipante;
    QLabel* LbParticipante;
    QTableView* DBGridParticipantes;
    QPushButton* btnAdicionar;
    QPushButton* btnRemover;
    /// Descendants may put properties of a relationship row here; hidden unless they show
    /// it, enabled only while a row is inserted or edited.
    QGroupBox* GroupBoxPropriedades;
    QTimer* ListBoxNaoParticipante_TimerHint;
    QTimer* DBGridParticipantes_TimerHint;

    /// Shows the relationship modally. The window takes ownership of Modulo and frees it
    /// with itself. IdFuncionalidade -1: full access; otherwise the arrows appear only for
    /// write access. Returns the modal result.
    int MostrarRelacionamento(const QString& Titulo, T_DmModeloDataset* Modulo, int IdFuncionalidade,
        const QString& CampoChave1, const QString& CampoChave2, const QString& CampoChave3,
        const QString& CampoFlag, const QString& CampoDisplay);
    /// Re-reads the relationship: candidates into the list box, participants in the grid.
    void AtualizarListas();

    T_DmModeloDataset* Modulo() const { return m_modulo; }
    const TListaItemRelacionamento& ListaNaoParticipantes() const { return m_naoParticipantes; }

    void btnAdicionarClick();
    void btnRemoverClick();
    void actDataSetEditExecute();
    void actDataSetPostExecute();
    void actDataSetCancelExecute();
    void actAtualizarExecute();
    void DatasourceCadastroStateChange();
    void ListBoxNaoParticipanteClick();
    void DBGridParticipantesCellClick(const QModelIndex& Indice);

protected:
    void AoPrimeiraAtivacao() override;
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    bool Editando() const;
    void AjustarLarguraColuna();
    static bool BotaoDisponivel(const QPushButton* Botao);

    DatasetModel* m_modelo;
    QPointer<T_DmModeloDataset> m_modulo;
    TListaItemRelacionamento m_naoParticipantes;
    QString m_campoChave1;
    QString m_campoChave2;
    QString m_campoChave3;
    QString m_campoFlag;
    QString m_campoDisplay;
};
