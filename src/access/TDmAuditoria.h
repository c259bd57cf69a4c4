#pragma once

#include "data/InterfacesPesquisa.h"
#include "data/T_DmModeloDatasetPesquisa.h"

#include <QDate>
#include <QStringList>

/// Reads the audit trail: one record's history (dts) and the general search (dtsPesquisa).
class TDmAuditoria : public T_DmModeloDatasetPesquisa, public IPesquisaRapida
{
    Q_OBJECT

public:
    static constexpr int LimitePesquisa = 500;

    explicit TDmAuditoria(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    TADODataSet* dtsTabelas;
    TADODataSet* dtsUsuarios;

    /// dts: the operations on the rows of Tabelas whose first (up to five) keys are Chaves.
    void FiltrarPorRegistro(const QStringList& Tabelas, const QStringList& Chaves);
    /// dtsPesquisa: the selected parts of the filter; IdUsuario 0 means changes without a user.
    void FiltrarAuditoria(bool PorData, const QDate& Inicio, const QDate& Fim, bool PorTabela,
        const QString& Tabela, bool PorUsuario, int IdUsuario, bool PorTexto, const QString& Texto);

    // The audit windows never use the search window: no quick search.
    void ConfigurarPesquisaRapida() override { }
    void FiltrarPesquisa(const QString&) override { }

private:
    void CalcularCampos(TDataSet& DataSet, const QString& CampoLogin);
};
