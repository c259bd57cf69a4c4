#pragma once

#include "data/TADOCommand.h"
#include "data/TADODataSet.h"
#include "data/TLista.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>

class T_DmModeloConexao;
class TADOStoredProc;

/// The template every register's data module is built on: one editable dataset `dts`
/// whose statement carries the "--FILTRO--" placeholder, and three commands that write the
/// current row (`cmdInsert`, `cmdUpdate`, `cmdDelete`) with parameters filled from the
/// row's fields by name. A descendant sets the statements and fields in its constructor
/// and then calls DataModuleCreate().
class T_DmModeloDataset : public QObject
{
    Q_OBJECT

public:
    explicit T_DmModeloDataset(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);
    ~T_DmModeloDataset() override;

    TADODataSet* dts;
    TADOCommand* cmdInsert;
    TADOCommand* cmdUpdate;
    TADOCommand* cmdDelete;

    /// Creation: key configuration, flags, the designed statement (refusing the old
    /// "**FILTRO**"), and an empty filter.
    void DataModuleCreate();

    /// Replaces every "--FILTRO--" of the designed statement by " " + Filtro + " ".
    void DefinirFiltro(const QString& Filtro, bool SemAutoRefresh = false);
    /// The same for another dataset of the module (its designed statement is kept on first use).
    void DefinirFiltroDataset(TADODataSet* Dataset, const QString& Filtro);
    /// Raises ECampoPreenchimentoInvalido listing every required field that is empty.
    void VerificarCamposObrigatorios();
    void Atualizar();
    /// Re-reads a dataset and returns to the row that was current, if it still exists.
    void AtualizarDataset(TADODataSet* Dataset);
    /// Every parameter named exactly Nome (letter case counts) gets the type and value.
    static void DefinirParametro(
        TParameters& Parametros, const QString& Nome, const QVariant& Valor, TFieldType TipoDado);
    void DefinirParametroDts(const QString& Nome, TFieldType TipoDado, const QVariant& Valor);

    /// Display handlers for integer fields that hold a time of day in minutes.
    static QString CampoHoraGetText(const TField& Sender, bool DisplayText);
    static void CampoHoraSetText(TField& Sender, const QString& Text);

    bool EdicaoEmMemoria() const { return m_edicaoEmMemoria; }
    void SetEdicaoEmMemoria(bool emMemoria) { m_edicaoEmMemoria = emMemoria; }
    bool SemAutoRefresh() const { return m_semAutoRefresh; }
    const QString& SQLOriginal() const { return m_sqlOriginal; }

    // Auto-refresh (for modules that implement IAutoRefreshOnPost).
    void AtivarAutoRefreshOnPost();
    void DesativarAutoRefreshOnPost();
    void DefinirCamposChave(const QStringList& campos);
    void ExecutarAutoRefresh();
    bool AutoRefreshAtivo() const { return m_autoRefreshAtivo; }
    const QStringList& CamposChave() const { return m_camposChave; }

    /// Fills a command's parameters from the current row, for one name prefix ("", "P_",
    /// "@", "OLD_", "P_OLD_").
    void PreencherParametros(TParameters& parametros, const QString& prefixo);
    /// Runs one of the write commands for the current row (NEXTID, parameters, output values).
    void ExecutarComandoLinha(TADOCommand& comando);
    /// Runs a stored procedure for the current row: each "@Name" parameter takes the field
    /// Name, and output values go back into their fields.
    void ExecutarProcedimentoLinha(TADOStoredProc& procedimento);

protected:
    T_DmModeloConexao* Conexao() const;
    /// A new row of a module filtered by a key belongs to that record: each named field takes
    /// the value of the dts parameter of the same name, when the filter has one.
    void CopiarParametrosFiltro(TDataSet& DataSet, const QStringList& Campos) const;
    void dtsBeforeOpen(TDataSet& DataSet);
    void dtsBeforeEdit(TDataSet& DataSet);
    void dtsBeforePost(TDataSet& DataSet);
    /// Runs first when a row is posted, before the required fields are checked and the write
    /// command is sent: the values a module fills in itself. Nothing here.
    virtual void AntesDeGravar(TDataSet& DataSet) { Q_UNUSED(DataSet); }
    void dtsAfterPost(TDataSet& DataSet);
    void dtsBeforeDelete(TDataSet& DataSet);
    void dtsAfterDelete(TDataSet& DataSet);

private:
    void VerificarInterface() const;
    /// Output parameters back into the row's fields of the same name (without "P_" or "@").
    void CopiarSaidas(TParameters& parametros);

    T_DmModeloConexao* m_conexao;
    QString m_sqlOriginal;
    TLista m_sqlOriginalDatasets;
    bool m_semAutoRefresh = false;
    bool m_edicaoEmMemoria = false;
    bool m_autoRefreshAtivo = false;
    QStringList m_camposChave;
    QVariantList m_valoresChave;
};
