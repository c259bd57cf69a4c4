/*
 * Builds a check list inside a titled group, with buttons that tick or untick every line, and
 * keeps m_ids parallel to the list rows. Add, Remove and Clear change both together, so m_ids[i]
 * is the id of row i. Lines come from a dataset (MontarLista) or one at a time (Add). Every
 * reading method walks the rows through Marcado to build counts, an SQL IN list or readable
 * sentences.
 */
#include "ui/TFraCheckListBox.h"

#include "data/TDataSet.h"
#include "data/TLista.h"
#include "ui/TratamentoErros.h"
#include "util/Excecoes.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFraCheckListBox::TFraCheckListBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FraCheckListBox"));
    GbxOpcao = new QGroupBox(QStringLiteral("Opções"), this);
    GbxOpcao->setObjectName(QStringLiteral("GbxOpcao"));
    ClbRegistroDescricao = new QListWidget(GbxOpcao);
    ClbRegistroDescricao->setObjectName(QStringLiteral("ClbRegistroDescricao"));
    BtnMarcarTodos = new QPushButton(QStringLiteral("Marcar todos"), GbxOpcao);
    BtnMarcarTodos->setObjectName(QStringLiteral("BtnMarcarTodos"));
    BtnDesmarcarTodos = new QPushButton(QStringLiteral("Desmarcar todos"), GbxOpcao);
    BtnDesmarcarTodos->setObjectName(QStringLiteral("BtnDesmarcarTodos"));

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtnMarcarTodos);
    botoes->addWidget(BtnDesmarcarTodos);
    botoes->addStretch(1);
    auto* layoutGrupo = new QVBoxLayout(GbxOpcao);
    layoutGrupo->setContentsMargins(6, 4, 6, 6);
    layoutGrupo->addWidget(ClbRegistroDescricao, 1);
    layoutGrupo->addLayout(botoes);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GbxOpcao);
    resize(280, 128);

    connect(BtnMarcarTodos, &QPushButton::clicked, this, Protegido(this, [this] { CheckAll(); }));
    connect(BtnDesmarcarTodos, &QPushButton::clicked, this, Protegido(this, [this] { UnCheckAll(); }));
}

void TFraCheckListBox::MontarLista(TDataSet* Dados, const QString& FieldId, const QString& FieldDescricao)
{
    // A null dataset throws before the list is emptied.
    if (!Dados)
        throw EKelvora(QStringLiteral("Consulta não informada."));
    Clear();
    Dados->Close();
    Dados->Open();
    const TField* id = Dados->FieldByName(FieldId);
    const TField* descricao = Dados->FieldByName(FieldDescricao);
    // Held until the function returns, so it covers the whole loop.
    TControlesDesligados desligados(*Dados);
    // A repeated id adds no line, because Add overwrites the earlier one, so the last row's text
    // wins.
    for (Dados->First(); !Dados->Eof(); Dados->Next())
        Add(id->AsString(), descricao->AsString());
}

int TFraCheckListBox::IndiceDoId(const QString& RegistroId) const
{
    // The search is linear and ignores letter case, so "abc" finds "ABC"; each Add scans every
    // line.
    for (int i = 0; i < m_ids.size(); ++i)
        if (m_ids.at(i).compare(RegistroId, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TFraCheckListBox::Add(const QString& RegistroId, const QString& RegistroDescricao)
{
    const int indice = IndiceDoId(RegistroId);
    if (indice >= 0) {
        // The line keeps its tick state; only the id's spelling and the text change.
        m_ids[indice] = RegistroId;
        ClbRegistroDescricao->item(indice)->setText(RegistroDescricao);
        return;
    }
    auto* item = new QListWidgetItem(RegistroDescricao);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    ClbRegistroDescricao->addItem(item);
    m_ids.append(RegistroId);
}

void TFraCheckListBox::Remove(const QString& RegistroId)
{
    const int indice = IndiceDoId(RegistroId);
    if (indice < 0)
        return;
    // takeItem detaches the row so it is deleted here; removing the same index from m_ids keeps
    // the two lists aligned.
    delete ClbRegistroDescricao->takeItem(indice);
    m_ids.removeAt(indice);
}

void TFraCheckListBox::Clear()
{
    ClbRegistroDescricao->clear();
    m_ids.clear();
}

int TFraCheckListBox::Count() const
{
    return ClbRegistroDescricao->count();
}

bool TFraCheckListBox::Marcado(int Indice) const
{
    const QListWidgetItem* item = ClbRegistroDescricao->item(Indice);
    // An index out of range gives no item, which reads as unticked.
    return item && item->checkState() == Qt::Checked;
}

void TFraCheckListBox::DefinirMarcado(int Indice, bool Valor)
{
    // An index out of range is ignored.
    if (QListWidgetItem* item = ClbRegistroDescricao->item(Indice))
        item->setCheckState(Valor ? Qt::Checked : Qt::Unchecked);
}

int TFraCheckListBox::CountChecked() const
{
    int marcados = 0;
    for (int i = 0; i < Count(); ++i)
        marcados += Marcado(i) ? 1 : 0;
    return marcados;
}

bool TFraCheckListBox::HasChecked() const
{
    for (int i = 0; i < Count(); ++i)
        if (Marcado(i))
            return true;
    return false;
}

void TFraCheckListBox::DefinirTodos(bool Valor)
{
    for (int i = 0; i < Count(); ++i)
        DefinirMarcado(i, Valor);
}

bool TFraCheckListBox::CheckAll()
{
    DefinirTodos(true);
    return true;
}

bool TFraCheckListBox::UnCheckAll()
{
    DefinirTodos(false);
    return true;
}

QString TFraCheckListBox::GetID() const
{
    QStringList ids;
    for (int i = 0; i < Count(); ++i)
        if (Marcado(i))
            ids.append(TLista::ValorParaListaSQL(m_ids.at(i)));
    // With nothing ticked the result is "()".
    return QStringLiteral("(") + ids.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QStringList TFraCheckListBox::TextosMarcados() const
{
    QStringList textos;
    for (int i = 0; i < Count(); ++i)
        if (Marcado(i))
            textos.append(ClbRegistroDescricao->item(i)->text());
    return textos;
}

QString TFraCheckListBox::GetDescricao() const
{
    QStringList textos = TextosMarcados();
    // With none ticked this gives "", and with one it gives that text alone.
    if (textos.size() < 2)
        return textos.join(QString());
    // Example: A, B and C ticked give "A, B e C".
    const QString ultimo = textos.takeLast();
    return textos.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultimo;
}

QString TFraCheckListBox::GetDetalheRelatorio(QString DescAntSingular, QString DescAntPlural,
    QString DescPostSingular, QString DescPostPlural, QString DescPostNenhumRegistroSel,
    int NumLimiteDetalhamento) const
{
    const int marcados = CountChecked();
    // The count replaces the texts only when the limit is positive and exceeded: a limit of 3 with
    // 5 ticked gives "5", while a limit of 0 always lists the texts.
    const QString texto = NumLimiteDetalhamento > 0 && NumLimiteDetalhamento < marcados
        ? QString::number(marcados)
        : GetDescricao();
    const QString espaco = QStringLiteral(" ");
    // Non-empty words get a space on the side facing the texts, so the pieces join with single
    // spaces; empty ones add nothing.
    for (QString* antes : { &DescAntSingular, &DescAntPlural })
        if (!antes->isEmpty())
            antes->append(espaco);
    for (QString* depois : { &DescPostSingular, &DescPostPlural, &DescPostNenhumRegistroSel })
        if (!depois->isEmpty())
            depois->prepend(espaco);
    QString resultado;
    // Example: with ("Produto", "Produtos", "", "", …, 0), one tick A gives "Produto A." and two
    // ticks A and B give "Produtos A e B.".
    if (marcados == 0)
        resultado = DescAntSingular + DescPostNenhumRegistroSel + DescPostSingular;
    else if (marcados == 1)
        resultado = DescAntSingular + texto + DescPostSingular;
    else
        resultado = DescAntPlural + texto + DescPostPlural;
    return resultado + QStringLiteral(".");
}
