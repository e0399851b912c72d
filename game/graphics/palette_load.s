| PALETTE and the palette-frame load. A palette frame is a frame of kind $FE: a colour count c and c
| RGB4 words. c from 1 to 128 loads c colours, 0 and 129-255 load 16. The colours go into g_palette from
| colour 0 up, and black follows for the next 16 colours unless the frame filled 32; the upload request
| then shows them at the next vertical blank. A frame of 17 to 128 colours loads at most the 32 a
| palette holds, and its black stops at colour 31, so nothing past the palette is written.
|
| The load has a second entry at $44D6C, which the sprite placement and the paste branch to when the
| frame they are given is a palette frame; its return goes to their caller.

| $68 PALETTE E: loads palette frame E of the running instance's own bank. A number that names no frame
| of the bank (a negative one included) or a frame of another kind does nothing and posts no request.
	at	0x44cf2
R_044cf2:
	clr.b	g_use_global_bank.l
	bsr.w	R_045eba
	bra.b	9f

| Palette frame D7 of the running instance's own bank: Z set and A0 = its header when D7, counted
| unsigned, is below the bank's frame count and that frame is a palette frame; Z clear otherwise. Only
| the bank's own frame table is read. D0, D2, A0 and A1 change; D6 and D7 are kept.
E_044cfe:
	movea.l	INST_RESOURCE(a6),a1
	adda.l	RES_SPRITE_BANK(a1),a1
	cmp.w	BANK_FRAMES(a1),d7
	bcc.b	1f
	bsr.w	R_043242
	cmpi.b	#FRAME_PALETTE,FRAME_KIND(a0)
	rts
1:	moveq	#1,d0
	rts

| Copies the palette frame at A0 into the Palette at A1 as the load does: its colours, at most 32, then
| black for up to 16 colours that are left. A0 := the frame's first colour; D0.w = $FFFF; D1 = 1 when
| black followed, else 0; A1 changes.
E_044d1a:
	moveq	#0,d0
	move.b	FRAME_FLAGS(a0),d0
	subq.b	#1,d0
	bpl.b	1f
	moveq	#15,d0				| 0 and 129-255: 16 colours
1:	moveq	#PALETTE_COLOURS-1,d1
	sub.w	d0,d1				| colours after the frame's
	bgt.b	2f
	moveq	#PALETTE_COLOURS-1,d0		| 32 or more: the first 32, no black
	moveq	#0,d1
2:	cmpi.w	#16,d1
	ble.b	3f
	moveq	#16,d1
3:	addq.l	#FRAME_COLOURS,a0
	movem.l	d1/a0,-(a7)
4:	move.w	(a0)+,(a1)+
	dbra	d0,4b
	bra.b	6f
5:	clr.w	(a1)+				| black, as g_palette_black holds
6:	dbra	d1,5b
	movem.l	(a7)+,d1/a0
	tst.w	d1
	beq.b	7f
	moveq	#1,d1
7:	rts

9:	bsr.b	E_044cfe
	beq.b	E_044d6c
	rts

| The palette-frame load: A0 = the frame's header (its kind is not tested again). Ends with the upload
| request. A0 := the first colour; A1 and D2-D7 are kept; D0.w = $FFFF, D1 = 1 when black followed.
	.org	0x44d6c
E_044d6c:
	move.l	a1,-(a7)
	lea	g_palette.l,a1
	bsr.b	E_044d1a
	movea.l	(a7)+,a1
	bra.b	R_044db8
	.org	0x44db8
