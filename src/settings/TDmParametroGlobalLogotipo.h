#pragma once

#include "data/IAutoRefreshOnPost.h"
#include "data/T_DmModeloDataset.h"

/// One report logo of TbParametroGlobal (a JPEG column), with the constant key Id = 1 that
/// the image frame needs. Storing or deleting a picture changes the column of the one row;
/// the row is read again afterwards, so that after a delete it is still there (with no
/// picture) and a new picture can be loaded at once.
class TDmParametroGlobalLogotipo : public T_DmModeloDataset, public IAutoRefreshOnPost
{
    Q_OBJECT

public:
    /// The name of the logo column ("LogotipoEsquerda", "LogotipoDireita").
    const QString& Coluna() const { return m_coluna; }

    void ConfigurarAutoRefreshOnPost() override;

protected:
    TDmParametroGlobalLogotipo(const QString& Coluna, QObject* parent, T_DmModeloConexao* conexao);

private:
    QString m_coluna;
};
