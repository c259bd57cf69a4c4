#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QGroupBox;
class QListWidget;
class QPushButton;
class TDataSet;

/// A plain check list of (id, text) lines with "Marcar todos" and "Desmarcar todos", as
/// report dialogs show it: scripts fill it and read the ticked ids (GetID) and a readable
/// description of the choice (GetDescricao, GetDetalheRelatorio).
class TFraCheckListBox : public QWidget
{
    Q_OBJECT

public:
    explicit TFraCheckListBox(QWidget* parent = nullptr);

    /// Empties the list, closes and reopens the dataset and adds one line per row: the id
    /// from FieldId and the text from FieldDescricao, both as text.
    void MontarLista(TDataSet* Dados, const QString& FieldId, const QString& FieldDescricao);
    /// Appends the line, or replaces the id's line when the id (in any letter case) is listed.
    void Add(const QString& RegistroId, const QString& RegistroDescricao);
    void Remove(const QString& RegistroId);
    void Clear();
    int Count() const;
    int CountChecked() const;
    bool HasChecked() const;
    bool CheckAll();
    bool UnCheckAll();
    /// "(" + the ticked ids joined by ", " + ")", for an SQL IN list: a numeric id as it is,
    /// any other between quotes (TLista::ValorParaListaSQL).
    QString GetID() const;
    /// The ticked texts as "A, B e C".
    QString GetDescricao() const;
    /// A sentence about the choice: the texts (or their number beyond
    /// NumLimiteDetalhamento) between the singular or plural words, ending with ".".
    QString GetDetalheRelatorio(QString DescAntSingular, QString DescAntPlural, QString DescPostSingular,
        QString DescPostPlural, QString DescPostNenhumRegistroSel, int NumLimiteDetalhamento) const;

    /// Whether line Indice is ticked; ticks or unticks it.
    bool Marcado(int Indice) const;
    void DefinirMarcado(int Indice, bool Marcado);
    QStringList Ids() const { return m_ids; }

    QGroupBox* GbxOpcao;
    QListWidget* ClbRegistroDescricao;
    QPushButton* BtnMarcarTodos;
    QPushButton* BtnDesmarcarTodos;

private:
    int IndiceDoId(const QString& RegistroId) const;
    void DefinirTodos(bool Marcado);
    QStringList TextosMarcados() const;

    QStringList m_ids; // parallel to the list's lines
};
