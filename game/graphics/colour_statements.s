| SETCOLOR and ADJCOLOR: one colour of g_palette set whole or moved component by component, then the
| upload request. A colour number above 31 (a negative one included, read unsigned) does nothing and
| posts no request. Both operands are read before anything is tested.

| $69 SETCOLOR E E: colour E1 := the word E2, all 16 bits of it.
	at	0x44dc2
R_044dc2:
	bsr.w	R_045eba
	bsr.w	R_045eac
	cmpi.w	#PALETTE_COLOURS-1,d7
	bhi.b	1f
	lea	g_palette.l,a0
	move.w	d7,d0
	add.w	d0,d0
	move.w	d6,0(a0,d0.w)
	bra.b	R_044db8
1:	rts

| $BD ADJCOLOR E E: each of red, green and blue of colour E1 moves by the matching nibble of E2, kept
| within 0 to 15: up for E2 >= 0, down by the nibbles of -E2 otherwise (-32768 gives nibbles of 0, so
| nothing moves). Bits 12-15 of the colour end clear.
	.org	0x44e14
R_044e14:
	bsr.w	R_045eba
	bsr.w	R_045eac
	cmpi.w	#PALETTE_COLOURS-1,d7
	bhi.b	3f
	lea	g_palette.l,a0
	add.w	d7,d7
	adda.w	d7,a0				| the colour
	move.w	(a0),d2
	move.w	d6,d3
	lea	R_044ecc(pc),a1			| up
	tst.w	d3
	bpl.b	1f
	neg.w	d3
	lea	R_044eee(pc),a1			| down
1:	moveq	#0,d7
	moveq	#2,d6				| blue, green, red
2:	move.w	d3,d0
	move.w	d2,d1
	jsr	(a1)
	or.w	d1,d7
	ror.w	#4,d7				| the new component goes in from the top
	lsr.w	#4,d2
	lsr.w	#4,d3
	dbra	d6,2b
	lsr.w	#4,d7				| red, green, blue in bits 8-11, 4-7, 0-3
	move.w	d7,(a0)
	bra.w	R_044db8
3:	rts
	.org	0x44ecc
