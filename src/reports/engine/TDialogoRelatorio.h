#pragma once

#include "reports/engine/AmbienteDialogo.h"
#include "reports/engine/TModeloRelatorio.h"

#include <QDialog>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

class QPushButton;
class TControleDialogo;
class TDialogoRelatorio;

/// A dialog page as the run's scripts see it: as `Dialogo` while its events run, and by its
/// name. `aoMostrar` may answer it without showing it.
class TDialogoScript : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Nome READ Nome CONSTANT)
    Q_PROPERTY(QString Titulo READ Titulo WRITE DefinirTitulo)

public:
    explicit TDialogoScript(TDialogoRelatorio& dialogo);

    QString Nome() const;
    QString Titulo() const;
    void DefinirTitulo(const QString& titulo);

    /// Answers the dialog OK (closing it when it is on the screen).
    Q_INVOKABLE void Confirmar();
    /// Answers it Cancel: the run ends with no report.
    Q_INVOKABLE void Cancelar();

private:
    TDialogoRelatorio& m_dialogo;
};

/// One dialog page of a report, built from its template: controls at their pixel positions,
/// tab order as written, Enter for the OK button and Escape to cancel. Each control is a
/// global of the run's script by its name; the values of those with a parameter are what
/// the run takes (Valores).
class TDialogoRelatorio : public QDialog
{
    Q_OBJECT

public:
    /// Builds the controls and fills combo boxes and check lists from their items or SQL.
    TDialogoRelatorio(const TDialogoModelo& modelo, IAmbienteDialogo& ambiente, QWidget* pai = nullptr);
    ~TDialogoRelatorio() override;

    const TDialogoModelo& Modelo() const { return m_modelo; }
    TControleDialogo* Controle(const QString& nome) const;

    /// Sets each control's initial value: the run parameter named like its parameter, or else
    /// its `valor` expression.
    void PreencherValoresIniciais();
    /// Runs aoMostrar, shows the dialog (through ExecutarModal) unless the script answered
    /// it, then runs aoConfirmar on OK. aoConfirmar sees the values as the user left them
    /// and may change them; calling Dialogo.Cancelar() there cancels the run. True on OK.
    bool Executar();
    /// (parameter, value) of every control with a parameter, in template order.
    QList<QPair<QString, QVariant>> Valores() const;

    /// The value a control's parameter takes when the dialog is not shown: the run parameter
    /// of that name, or else its `valor`, converted for the kind of control (no `valor`: empty
    /// text, a null date or combo value, false).
    static QVariant ValorSemDialogo(
        const TControleDialogoModelo& controle, IAmbienteDialogo& ambiente, const QString& dialogo);
    /// Whether a control of this kind gives a value to its parameter.
    static bool TemValor(TTipoControleDialogo tipo);

    /// Called by the script object.
    void Responder(bool ok);

private:
    QWidget* CriarWidget(const TControleDialogoModelo& c);
    void Preencher(TControleDialogo& controle);
    void OrdenarTabulacao();
    static QString Onde(const TControleDialogoModelo& c, const QString& dialogo);

    TDialogoModelo m_modelo;
    IAmbienteDialogo& m_ambiente;
    TDialogoScript* m_script = nullptr;
    QList<TControleDialogo*> m_controles;
    QPushButton* m_ok = nullptr;
    int m_aoMostrar = -1;
    int m_aoConfirmar = -1;
    std::optional<bool> m_resposta;
};
