#pragma once

#include "reports/engine/AmbienteDialogo.h"
#include "reports/engine/TControleDialogo.h"

#include <QStringList>

class TFraCheckListBox;

/// The check-list control of report dialogs: the program's check-list frame, with the
/// methods report scripts call on it. `PadraoTALU` (true at creation) keeps the frame's own
/// caption: while it is true, setting `GroupBoxCaption` puts that caption back.
class TListaMarcacaoDialogo : public TControleDialogo
{
    Q_OBJECT
    Q_PROPERTY(QString GroupBoxCaption READ GroupBoxCaption WRITE SetGroupBoxCaption)
    Q_PROPERTY(bool PadraoTALU READ PadraoTALU WRITE SetPadraoTALU)

public:
    TListaMarcacaoDialogo(const TControleDialogoModelo& modelo, TFraCheckListBox* frame,
        IAmbienteDialogo& ambiente, QObject* parent = nullptr);

    TFraCheckListBox* Frame() const;

    QString GroupBoxCaption() const;
    void SetGroupBoxCaption(const QString& caption);
    bool PadraoTALU() const { return m_padraoTALU; }
    void SetPadraoTALU(bool padrao);

    /// The ticked ids joined by "," (empty text when none).
    QVariant Valor() const override;
    /// Ticks exactly the ids given ("1,2,3"); ids not listed yet are ticked when a later
    /// MontarLista or Add lists them before the dialog shows.
    void DefinirValor(const QVariant& valor) override;
    /// The dialog is on the screen: later lines are no longer ticked by the initial value.
    void EsquecerMarcasPendentes() { m_pendentes.clear(); }

    Q_INVOKABLE QString GetID() const;
    Q_INVOKABLE QString GetDescricao() const;
    Q_INVOKABLE QString GetDetalheRelatorio(const QString& DescAntSingular, const QString& DescAntPlural,
        const QString& DescPostSingular, const QString& DescPostPlural,
        const QString& DescPostNenhumRegistroSel, int NumLimiteDetalhamento) const;
    /// Empties the list and adds one line per row of a dataset of the report (by name) or of
    /// an SQL text: the id from FieldId, the text from FieldDescricao.
    Q_INVOKABLE void MontarLista(
        const QString& CustomQuery, const QString& FieldId, const QString& FieldDescricao);
    Q_INVOKABLE void Add(const QString& RegistroId, const QString& RegistroDescricao);
    Q_INVOKABLE void Remove(const QString& RegistroId);
    Q_INVOKABLE void Clear();
    Q_INVOKABLE int Count() const;
    Q_INVOKABLE int CountChecked() const;
    Q_INVOKABLE bool HasChecked() const;
    Q_INVOKABLE bool CheckAll();
    Q_INVOKABLE bool UnCheckAll();

    /// Fills the list from rows: the first column is the id, the second the text.
    void Preencher(const TLinhasConsulta& linhas, int colunaId, int colunaDescricao);

private:
    void MarcarSePendente(const QString& id);

    IAmbienteDialogo& m_ambiente;
    QString m_captionOriginal;
    bool m_padraoTALU = true;
    QStringList m_pendentes;
};
