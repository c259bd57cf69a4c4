#pragma once

#include "data/TDataSet.h"

#include <functional>

/// Walks every row of an open list, then puts the cursor back on the row that was current,
/// also when the action fails. The list's controls stay still meanwhile.
inline void PercorrerLinhas(TDataSet& Lista, const std::function<void(const TDataSet&)>& Acao)
{
    if (!Lista.Active() || Lista.IsEmpty())
        return;
    struct TVolta
    {
        TDataSet& Lista;
        TBookmark Marca;
        ~TVolta()
        {
            if (Lista.Active() && Lista.BookmarkValid(Marca))
                Lista.GotoBookmark(Marca);
            Lista.EnableControls();
        }
    } volta { Lista, Lista.GetBookmark() };
    Lista.DisableControls();
    for (Lista.First(); !Lista.Eof(); Lista.Next())
        Acao(Lista);
}
