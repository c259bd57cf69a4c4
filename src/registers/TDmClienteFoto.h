#pragma once

#include "data/T_DmModeloDataset.h"

class TDataSource;

/// The photo of a client. Only the clients the program keeps (key "R" + number) have their
/// photo stored; for any other key the commands change no row.
class TDmClienteFoto : public T_DmModeloDataset
{
    Q_OBJECT

public:
    explicit TDmClienteFoto(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    /// Follows the current row of Fonte (master-detail on ChaveCliente).
    void VincularAoCliente(TDataSource* Fonte);
    void FiltrarPorChave(const QString& ChaveCliente);
};
