| The sound lookup, the instrument statements and the instrument table that the music sequencer plays
| its notes from.

| The sound lookup: D7.w = sound number n in the bank of the running instance A6, or of the master
| instance while g_use_global_bank is set. Answers A0 = D0 = the sound (its type byte first) and D7.w =
| 4n (the upper half of D7 kept); every other register is kept. The number is not compared with the
| bank's sound count.
	at	0x45526
R_045526:
	tst.b	g_use_global_bank.l
	bne.w	E_045554

| The lookup in the bank of the instance A6: the sound table holds, for each number, the distance from
| its own entry to the sound.
R_045530:
	movea.l	INST_RESOURCE(a6),a0
	adda.l	RES_SPRITE_BANK(a0),a0
	adda.l	BANK_SOUND_TABLE(a0),a0
	add.w	d7,d7
	add.w	d7,d7
	adda.w	d7,a0
	adda.l	(a0),a0
	move.l	a0,d0
	rts
| The stop for a sound that is not in the bank; no branch leads here, since no number is checked. The
| stop never returns; the return after it keeps the bytes up to the global entry out of any path.
	move.w	#FATAL_SOUND,d0
	jsr	R_047848.l
	rts
	.org	0x45554
E_045554:
	move.l	a6,-(a7)			| the global bank: the master instance's
	movea.l	g_master_instance.l,a6
	bsr.b	R_045530
	movea.l	(a7)+,a6
	rts

| $CE INSTRUMENTG E1 slot, E2 sound, E3 transpose: INSTRUMENT with the sound from the global bank.
R_045562:
	move.b	#1,g_use_global_bank.l
	bra.w	E_045574

| $CD INSTRUMENT E1 slot, E2 sound, E3 transpose: slot E1 AND 31 takes the sampled sound E2 of the
| instance's own bank, with the transpose E3; a negative sound number empties the slot, a sound that is
| no sampled sound leaves it as it was. The sample and the transpose are written by two instructions in
| a row, so that the sequencer's timer interrupt never sees half a slot.
R_04556e:
	clr.b	g_use_global_bank.l
E_045574:
	bsr.w	R_045eba
	move.w	d7,-(a7)			| the slot
	bsr.w	R_045eba
	move.w	d7,-(a7)			| the sound
	bsr.w	R_045eba			| the transpose
	move.w	(a7)+,d6
	move.w	(a7)+,d1
	andi.w	#INSTR_SLOTS-1,d1
	lsl.w	#3,d1				| INSTR_BYTES a slot
	lea	g_instruments.l,a1
	adda.w	d1,a1
	tst.w	d6
	bmi.b	2f
	move.w	d7,d1
	move.w	d6,d7
	bsr.w	R_045526
	move.b	(a0),d0				| the sound's type: 1 and 2 are sampled sounds
	subq.b	#1,d0
	cmpi.b	#1,d0
	bhi.b	1f
	lea	SOUND_SAMPLES(a0),a0
	move.l	a0,(a1)+
	move.w	d1,(a1)
1:	rts
2:	clr.l	(a1)+				| no instrument
	clr.w	(a1)
	rts

| The instrument table: 32 slots of a PCM address (0 = none), a transpose added to every note played
| with it, and a word that nothing uses. Only the instrument statements write it.
	at	0x455d4
g_instruments:
	.space	256
