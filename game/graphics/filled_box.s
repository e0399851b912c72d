| Filled boxes, and the word masks every drawing path loads the blitter from.

| The filled-box path (kinds 1 and $13 alike), entered by the branch of R_04abde with A0 = the node,
| A2 = the frame header and D4-D7 = the clipped box x1c, y1c, x2c, y2c. Fills the box, to the pixel,
| with the colour in the low five bits of the header's flags byte, in all five planes, one blit each:
| A is the constant $FFFF cut by the word masks to the box's pixels, B the plane's colour bit ($FFFF or
| 0), C the bitmap, D = A.B + ~A.C. Returns to the caller of R_04abde; keeps no register.
	at	0x4aa18
R_04aa18:
	movea.l	a0,a6			| the node
	movea.l	a2,a4			| the frame header
	movea.l	g_back_planes.l,a5	| the plane list drawn into
	sub.w	d5,d7
	addq.w	#1,d7			| d7 = rows
	moveq	#15,d0
	and.w	d4,d0
	moveq	#-1,d1
	lsr.w	d0,d1
	move.w	d1,g_first_word_mask.l	| $FFFF >> (x1c & 15)
	moveq	#15,d0
	and.w	d6,d0
	eori.w	#15,d0
	moveq	#-1,d1
	lsl.w	d0,d1
	move.w	d1,g_last_word_mask.l	| $FFFF << (15 - (x2c & 15))
	ori.w	#15,d6
	andi.w	#0xfff0,d4
	sub.w	d4,d6
	addq.w	#1,d6
	lsr.w	#4,d6			| d6 = words: the columns the box touches
	lsr.w	#3,d4			| (x1c >> 4) * 2
	mulu.w	#ROW_BYTES,d5
	add.w	d4,d5
	ext.l	d5			| d5 = offset of the box's first word
	moveq	#ROW_BYTES,d2
	sub.w	d6,d2
	sub.w	d6,d2			| d2 = modulo
	lsl.w	#6,d7
	add.w	d6,d7			| d7 = BLTSIZE
	lea	CUSTOM.l,a3
	move.w	g_first_word_mask.l,BLTAFWM(a3)
	move.w	g_last_word_mask.l,BLTALWM(a3)
	clr.w	BLTCON1(a3)
	move.w	#0x03ca,BLTCON0(a3)	| C and D; A and B from their data registers; D = A.B + ~A.C
	move.w	#DMA_SET_BLTPRI,DMACON(a3)
	move.w	#0xffff,BLTADAT(a3)
	move.w	d2,BLTCMOD(a3)
	move.w	d2,BLTDMOD(a3)
	move.b	FRAME_FLAGS(a4),d3	| the colour: bit p for plane p
	moveq	#4,d1
1:	moveq	#0,d0
	lsr.b	#1,d3
	bcc.b	2f
	moveq	#-1,d0
2:	move.w	d0,BLTBDAT(a3)
	move.l	(a5)+,d0
	add.l	d5,d0
	move.l	d0,BLTDPT(a3)
	move.l	d0,BLTCPT(a3)
	move.w	d7,BLTSIZE(a3)
3:	btst	#BBUSY_BIT,DMACONR(a3)
	bne.b	3b
	dbra	d1,1b
	move.w	#DMA_CLR_BLTPRI,DMACON(a3)
	rts

| BLTAFWM and BLTALWM of the frame being drawn, written by every draw before the blitter is loaded.
	at	0x4abda
g_first_word_mask:
	.word	0
g_last_word_mask:
	.word	0
