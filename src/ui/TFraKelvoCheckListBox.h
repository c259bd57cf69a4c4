#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QScrollArea;
class TEspecialHint;

/// One line of the option matrix.
struct TArrayRegistro
{
    QString Id;
    QString Texto;
    QString ValorCarregado;
    QString ValorAtual;
    /// The option chosen since the last confirmation or undo; empty when none.
    QString ValorPendente;
    bool Negrito = false;
};

/// The check boxes of one line, one per option.
using TArrayCheckBox = QList<QCheckBox*>;

/// An option matrix: one line per item, one column per option, exactly one option chosen
/// per line. Choices stay pending until the owner confirms (ConfirmarSelecao) or undoes
/// (DesfazerSelecao) them; a click on a column title chooses that option on every line.
class TFraKelvoCheckListBox : public QWidget
{
    Q_OBJECT

public:
    explicit TFraKelvoCheckListBox(QWidget* parent = nullptr);
    ~TFraKelvoCheckListBox() override;

    /// Builds the matrix. Ids, Valores and Textos hold one entry per line (Negritos may be
    /// shorter: missing lines are not bold); ValoresOpcao and NomesOpcao one per option
    /// (TitulosColuna one per option, or none). A line is ticked where its value equals an
    /// option's value.
    void Configurar(const QStringList& Ids, int LarguraColuna, const QStringList& TitulosColuna,
        const QString& Titulo, const QStringList& ValoresOpcao, const QStringList& NomesOpcao,
        const QList<bool>& Negritos, const QStringList& Valores, const QStringList& Textos);

    QList<TArrayRegistro> ObterRegistros() const { return m_registros; }
    /// Pending choices become the current values; highlights are removed.
    void ConfirmarSelecao();
    /// Every line shows its loaded value again, pending choices are dropped.
    void DesfazerSelecao();
    /// Loaded values := current values.
    void AceitarValores();
    /// Read-only when false.
    void Habilitar(bool Habilitado);

    /// Chooses option Opcao on line Linha, as a click on its check box does.
    void EscolherOpcao(int Linha, int Opcao);
    /// Chooses option Opcao on every line, as a click on its column title does.
    void EscolherOpcaoTodos(int Opcao);
    /// The highlighted line; -1 when none.
    int LinhaDestacada() const { return m_linhaDestacada; }
    QCheckBox* CheckBox(int Linha, int Opcao) const;
    int QuantidadeLinhas() const { return static_cast<int>(m_registros.size()); }

    QFrame* PnlTitulo;
    QFrame* PnlScroll;
    QScrollArea* ScrCheckList;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Limpar();
    void Destacar(int Linha, bool MostrarDica);
    void RemoverDestaque();
    void AjustarMargemTitulo();
    void MarcarLinha(int Linha, const QString& Valor);

    QWidget* m_conteudo = nullptr;
    QLabel* m_lblTitulo = nullptr;
    QList<QLabel*> m_titulosColuna;
    QList<QFrame*> m_paineis;
    QList<QLabel*> m_rotulos;
    QList<TArrayCheckBox> m_checkBoxes;
    QList<TArrayRegistro> m_registros;
    QStringList m_valoresOpcao;
    int m_larguraColuna = 0;
    int m_linhaDestacada = -1;
    TEspecialHint* m_dica = nullptr;
};
