#pragma once

/// A dataset module that re-reads its dataset after every post and delete and returns to
/// the saved row. The template (T_DmModeloDataset) supplies AtivarAutoRefreshOnPost,
/// DesativarAutoRefreshOnPost, DefinirCamposChave and ExecutarAutoRefresh; the module
/// supplies ConfigurarAutoRefreshOnPost, which names its key with DefinirCamposChave.
class IAutoRefreshOnPost
{
public:
    virtual ~IAutoRefreshOnPost() = default;
    virtual void ConfigurarAutoRefreshOnPost() = 0;
};
