#pragma once

#include <QString>
#include <QStringList>

class T_DmModeloConexao;

/// Columns an integration view (global parameter NomeViewIntegracao) gives vwCliente, one row
/// per client of the academic system, matched to TbCliente by ChaveCliente (compared as text).
/// ChaveCliente and NomeCliente are required; each of the others is optional and reads as
/// NULL when the view lacks it. Names are matched without letter case; values are converted
/// to the client's types and sizes (longer texts are cut).
QStringList ColunasObrigatoriasIntegracao();
QStringList ColunasOpcionaisIntegracao();

/// Stores `nomeView` in TbParametroGlobal.NomeViewIntegracao and recreates vwCliente: the
/// clients kept by the program (TbClienteNaoIntegrado) and, when a view is named, UNION ALL
/// the clients of TbCliente whose personal data that view holds. An empty name turns the
/// integration off. The name is outside input: only a table or view of the database's
/// current schema is accepted (any letter case; stored with the catalog's spelling) and it is
/// quoted as an identifier; anything else, a view without the required columns, or one that
/// cannot be read, raises EKelvora with a Portuguese message and nothing changes. Runs in the
/// caller's transaction when one is open.
void DefinirVisaoIntegracao(T_DmModeloConexao& conexao, const QString& nomeView);
