#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class QObject;

/// Rows read for a dialog control (a combo box, a check list).
struct TLinhasConsulta
{
    QStringList Colunas;
    QList<QVariantList> Linhas;

    /// Index of a column ignoring letter case; -1 when absent.
    int Coluna(const QString& nome) const
    {
        for (int i = 0; i < Colunas.size(); ++i) {
            if (Colunas[i].compare(nome, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
};

/// What a dialog page asks of the report run that shows it. Every call may raise ERelatorio
/// naming the report and the place given in `onde`.
class IAmbienteDialogo
{
public:
    virtual ~IAmbienteDialogo() = default;

    virtual QString NomeRelatorio() const = 0;
    /// The caller's run parameter of that name (any letter case), when it gave one.
    virtual std::optional<QVariant> Parametro(const QString& nome) const = 0;
    /// Evaluates a control's initial value. For a date control `Date` and `Data` are day
    /// numbers, so "Date - 30" means thirty days ago.
    virtual QVariant AvaliarValor(const QString& expressao, bool data, const QString& onde) = 0;
    /// The rows of a dataset of the report (by name) or of an SQL text, through the run's
    /// connection; ":Nome" parameters take the run's parameters and variables.
    virtual TLinhasConsulta Consultar(const QString& conjuntoOuSql, const QString& onde) = 0;
    /// Compiles script code run later by ExecutarScript.
    virtual int CompilarScript(const QString& codigo, const QString& onde) = 0;
    virtual void ExecutarScript(int codigo) = 0;
    /// Makes an object a global of the run's script under that name (the caller keeps it).
    virtual void PublicarObjeto(const QString& nome, QObject* objeto) = 0;
};
