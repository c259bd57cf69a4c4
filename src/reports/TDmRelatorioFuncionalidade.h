#pragma once

#include "data/T_DmModeloDataset.h"

/// Which functionalities (windows) list a report in their "F10-Relatórios" menu: every
/// functionality of the catalogue per report, with "V" where it is linked. The temporary
/// table of functionalities must exist on the connection (CriarTabelaFuncionalidade).
class TDmRelatorioFuncionalidade : public T_DmModeloDataset
{
    Q_OBJECT

public:
    explicit TDmRelatorioFuncionalidade(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    void FiltrarPorRelatorio(int IdRelatorio);
};
