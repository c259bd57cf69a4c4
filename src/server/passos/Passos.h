#pragma once

#include "server/EsquemaBanco.h"

/// The steps of the schema. A new step is one file here (PassoN.cpp, with its instructions
/// for both engines) and one line at the end of the list in Passos.cpp; a released step is
/// never edited.
namespace EsquemaInterno {

struct Passo
{
    int Numero;
    QString Descricao;
    QStringList (*Instrucoes)(TMotor);
};

/// Every step, in order.
const QList<Passo>& Passos();

QStringList InstrucoesPasso1(TMotor motor);
QStringList InstrucoesPasso2(TMotor motor);
QStringList InstrucoesPasso3(TMotor motor);
QStringList InstrucoesPasso4(TMotor motor);
QStringList InstrucoesPasso5(TMotor motor);
QStringList InstrucoesPasso6(TMotor motor);
QStringList InstrucoesPasso7(TMotor motor);
QStringList InstrucoesPasso8(TMotor motor);
/// A delivered report's template, compiled in from passos/relatorios/<code>.xml.
QByteArray ModeloRelatorioEntregue(const char* Codigo);
/// Bytes as a literal of the engine (a blob column's value in a step's INSERT).
QString LiteralBinario(TMotor motor, const QByteArray& Bytes);
QStringList InstrucoesPasso9(TMotor motor);
QStringList InstrucoesPasso10(TMotor motor);
/// The record of meals prepared and of meals turned into leftovers, per canteen and meal
/// product, that the waste view of the meal windows reads.
QStringList InstrucoesPasso11(TMotor motor);
/// How many backup files the backup command keeps in the destination folder
/// (TbParametroGlobal.KelvoBackup_QtdeArquivosMantidos, 7 unless changed).
QStringList InstrucoesPasso12(TMotor motor);

/// The tables and views of step 1 (ModeloPasso1 checks and completes them).
QList<Tabela> TabelasPasso1();
QList<Visao> VisoesPasso1();

/// vwCliente as step 3 creates it (neutral SQL): the clients the program keeps itself.
QString VisaoClientePasso3();

} // namespace EsquemaInterno
