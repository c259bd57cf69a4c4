/*
 * Holds the ordered list of schema steps with their instruction builders, plus two helpers the
 * steps use. One loads a delivered report template compiled in as a Qt resource; the other writes
 * bytes as a hex literal for the engine.
 */
#include "server/passos/Passos.h"

#include "util/Excecoes.h"

#include <QFile>

namespace EsquemaInterno {

// The steps of the schema, in order. A released step is never edited: every change of the
// schema is a new step appended at the end, which upgrades the databases already in use.
const QList<Passo>& Passos()
{
    // Built once, on the first call; the numbers run from 1 to 12 in list order.
    static const QList<Passo> passos = {
        { 1, QStringLiteral("Criação do esquema da geração 1001"), &InstrucoesPasso1 },
        { 2, QStringLiteral("Trilha de auditoria"), &InstrucoesPasso2 },
        { 3, QStringLiteral("Cadastro de clientes"), &InstrucoesPasso3 },
        { 4, QStringLiteral("Receitas de produtos"), &InstrucoesPasso4 },
        { 5, QStringLiteral("Regras das receitas"), &InstrucoesPasso5 },
        { 6, QStringLiteral("Contas e lançamentos"), &InstrucoesPasso6 },
        { 7, QStringLiteral("Movimentações de caixa"), &InstrucoesPasso7 },
        { 8, QStringLiteral("Movimentações de estoque"), &InstrucoesPasso8 },
        { 9, QStringLiteral("Relatórios entregues com o sistema"), &InstrucoesPasso9 },
        { 10, QStringLiteral("Relatórios de clientes, consumo e estoque"), &InstrucoesPasso10 },
        { 11, QStringLiteral("Registro de refeições"), &InstrucoesPasso11 },
        { 12, QStringLiteral("Quantidade de backups mantidos"), &InstrucoesPasso12 },
    };
    return passos;
}

QByteArray ModeloRelatorioEntregue(const char* Codigo)
{
    QFile arquivo(QStringLiteral(":/relatorios/%1.xml").arg(QLatin1String(Codigo)));
    // A template missing from the resources throws EKelvora rather than inserting an empty report.
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EKelvora(QStringLiteral("O modelo do relatório \"%1\" não foi incluído no programa.")
                           .arg(QLatin1String(Codigo)));
    return arquivo.readAll();
}

QString LiteralBinario(TMotor motor, const QByteArray& Bytes)
{
    // Example: the bytes of AB give the hex 4142, so SQLite gets X'4142' and PostgreSQL gets
    // decode('4142', 'hex').
    const QString hex = QString::fromLatin1(Bytes.toHex());
    return motor == TMotor::SQLite ? QStringLiteral("X'%1'").arg(hex)
                                   : QStringLiteral("decode('%1', 'hex')").arg(hex);
}

} // namespace EsquemaInterno
