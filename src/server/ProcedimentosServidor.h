#pragma once

/// Registers the stored procedures of the server contract (RegistroProcedimentos), so that a
/// procedure component finds them by name. Called once by start-up; calling it again only
/// registers the same definitions again.
///
/// Client register:
/// - spClienteNaoIntegradoAtualizar (@RETURN_VALUE integer return value, @IdCliente integer
///   in-out, @ChaveCliente varchar(20), @IdClienteTipo integer, @NomeCliente varchar(50),
///   @Login varchar(15), @Senha varchar(20), @Sexo varchar(1), @DataNascimento date-time,
///   @RG varchar(20), @Email varchar(40), @Fone varchar(20), @Celular varchar(20),
///   @Logradouro varchar(50), @Complemento varchar(30), @Bairro varchar(40), @Cidade
///   varchar(40), @UF varchar(2), @Cep varchar(9), @ValorMaximoConsumoDiario decimal(12,2),
///   @NumeroCartaoPermanente integer, @PercentualDescontoAutomatico decimal(5,2),
///   @Observacoes long text, @CampoAgrupamento1..5 varchar(100)): a null @IdCliente creates
///   TbCliente and TbClienteNaoIntegrado (ChaveCliente "R" + the new TbClienteNaoIntegrado
///   key), otherwise updates both (an integrated client has only TbCliente); @IdCliente and
///   @RETURN_VALUE return the client's id. Neither the photo nor the account is touched.
/// - spClienteApagar (@IdCliente integer): deletes the client, its account when the account
///   has no postings and no balance, and frees its rotating card. An account with postings
///   is refused with the classic "The DELETE statement conflicted with the REFERENCE
///   constraint "FK_..."..." naming the posting table; a balance without postings is refused
///   too. Nothing is deleted then.
/// - SpClienteAssociarCartaoRotativo (@IdCliente, @NumeroCartaoRotativo integer): links the
///   card to the client, releasing the client's earlier card, in one UPDATE whose WHERE holds
///   the rule (the card is not card 0, is free and is not a visitor's card holding money), so
///   two workstations never link one card twice. Unknown client or card, a card taken by
///   another client (named) and a visitor's card with a balance are refused in Portuguese.
/// Every procedure runs in the caller's transaction; the audit triggers record its changes.
void RegistrarProcedimentosServidor();
