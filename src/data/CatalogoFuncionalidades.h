#pragma once

#include <QList>

/// One entry of the functionality catalogue: the number a right is given for and its menu
/// path (parts separated by " / "), spelled exactly as stored, trailing blanks included.
struct TItemCatalogo
{
    int IdFuncionalidade;
    const char* NomeFuncionalidade; ///< UTF-8
};

/// The catalogue, in the order it is built. The access-control module and the tools that
/// grant rights (demo data) share this one list.
const QList<TItemCatalogo>& CatalogoFuncionalidades();
