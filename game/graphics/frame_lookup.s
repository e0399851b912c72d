| The frame lookup: from a frame number to its entry in the frame table and its frame header.
|
| The sprite bank of an instance is at its resource + the long at resource +$0E; its frame table at the
| bank + the long at bank +$00; entry n at the table + 4n, computed in 16 bits (frame numbers 0 to $1FFF
| reach forward); the frame header at the entry + the long the entry holds. The frame number is not
| compared with the bank's entry count.

| D7.w = frame number, A6 = instance, or the master instance when g_use_global_bank is set. Answers D2 =
| the entry (the FrameHandle with mirror flag 0), A0 = D0 = the frame header; D1, D7 and A6 kept.
	at	0x43242
R_043242:
	tst.b	g_use_global_bank.l
	beq.b	R_04324c
	bra.b	E_043272

| The same, always in the bank of instance A6.
R_04324c:
	move.l	d1,-(a7)
	movea.l	INST_RESOURCE(a6),a0
	adda.l	RES_SPRITE_BANK(a0),a0
	adda.l	BANK_FRAME_TABLE(a0),a0
	move.w	d7,d1
	lsl.w	#2,d1
	adda.w	d1,a0
	move.l	a0,d2
	adda.l	(a0),a0
	move.l	a0,d0
	move.l	(a7)+,d1
	rts
| The stop for a frame that is not in the bank; no branch leads here, since no number is checked.
	move.w	#FATAL_FRAME,d0
	jsr	R_047848.l
| In the global bank: the master instance's, with A6 given back.
E_043272:
	move.l	a6,-(a7)
	movea.l	g_master_instance.l,a6
	bsr.b	R_04324c
	movea.l	(a7)+,a6
	rts
