/*
 * Decides whether a scheduled backup is due. UltimoHorario finds the most recent scheduled moment
 * at or before now, and Devido compares it with the moment of the newest backup.
 */
#include "admin/AgendaBackup.h"

#include <QTimeZone>

QDateTime AgendaBackup::UltimoHorario(const QList<TAgendamentoBackup>& agenda, const QDateTime& agora)
{
    QDateTime ultimo;
    // Eight days, 0 to 7: if the only slot is Monday at 02:00 and agora is Monday at 01:00,
    // today's slot is still ahead and the answer is last Monday's. The loop returns at the first
    // day that has a passed slot.
    for (int diasAtras = 0; diasAtras <= 7; ++diasAtras) {
        const QDate dia = agora.date().addDays(-diasAtras);
        for (const TAgendamentoBackup& a : agenda) {
            if (!a.Dias[dia.dayOfWeek() - 1] || a.Hora < 0 || a.Hora >= 24 * 60)
                continue;
            const QDateTime momento(dia, QTime(a.Hora / 60, a.Hora % 60), agora.timeZone());
            if (momento <= agora && (!ultimo.isValid() || momento > ultimo))
                ultimo = momento;
        }
        if (ultimo.isValid())
            return ultimo;
    }
    return ultimo;
}

bool AgendaBackup::Devido(
    const QList<TAgendamentoBackup>& agenda, const QDateTime& agora, const QDateTime& ultimoBackup)
{
    const QDateTime horario = UltimoHorario(agenda, agora);
    return horario.isValid() && (!ultimoBackup.isValid() || ultimoBackup < horario);
}
