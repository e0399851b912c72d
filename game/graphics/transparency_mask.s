| Transparency masks of masked draws.

| Provides the mask of a masked draw at g_mask_source: 1 where the frame's pixel is not colour 0, laid
| out like the source planes (the same offset and row step), for the rows and words the coming blits
| read. A four-plane frame that carries its own mask plane (flags bit 4 or 5) lends its plane 3; any
| other frame gets the OR of its planes, built by two blits into g_mask_buffer. The flags are taken from
| g_image_flags, which is 0 for five-plane frames: those are five colour planes to the drawer, so their
| mask is always built from all five.
| In: A0 = source base, D2.l = source offset, D4.l = plane step, D7.w = the BLTSIZE value, A2 = source
| modulo, A4 = the frame header. Keeps every register.
	at	0x4a306
R_04a306:
	move.l	a0,-(a7)
	adda.l	d2,a0			| plane 0 at the first blitted word
	btst	#FLAG_TWO_PLANES,g_image_flags.l
	bne.w	1f
	btst	#FLAG_THREE_PLANES,g_image_flags.l
	bne.w	1f
	move.l	a3,-(a7)
	lea	CUSTOM.l,a3
	move.w	#DMA_SET_BLTPRI,DMACON(a3)
	move.w	a2,BLTAMOD(a3)
	move.w	a2,BLTBMOD(a3)
	move.w	a2,BLTCMOD(a3)
	move.w	a2,BLTDMOD(a3)
	move.w	#0xffff,BLTAFWM(a3)
	move.w	#0xffff,BLTALWM(a3)
	move.w	#0x0ffe,BLTCON0(a3)	| A, B, C and D; D = A + B + C
	clr.w	BLTCON1(a3)
	move.l	a0,BLTAPT(a3)		| plane 0
	adda.l	d4,a0
	move.l	a0,BLTBPT(a3)		| plane 1
	adda.l	d4,a0
	move.l	a0,BLTCPT(a3)		| plane 2
	move.l	g_mask_buffer.l,BLTDPT(a3)
	move.w	d7,BLTSIZE(a3)
2:	btst	#BBUSY_BIT,DMACONR(a3)
	bne.b	2b
	adda.l	d4,a0			| plane 3
	tst.b	g_five_planes.l
	bne.b	3f
	move.w	#0x0bfa,BLTCON0(a3)	| A, C and D; D = A + C
	move.l	a0,BLTAPT(a3)
	bra.b	4f
3:	move.w	#0x0ffe,BLTCON0(a3)	| D = A + B + C
	move.l	a0,BLTAPT(a3)
	adda.l	d4,a0
	move.l	a0,BLTBPT(a3)		| plane 4
4:	move.l	g_mask_buffer.l,BLTCPT(a3)
	move.l	g_mask_buffer.l,BLTDPT(a3)
	move.w	d7,BLTSIZE(a3)
5:	btst	#BBUSY_BIT,DMACONR(a3)
	bne.b	5b
	move.l	g_mask_buffer.l,g_mask_source.l
	move.w	#DMA_CLR_BLTPRI,DMACON(a3)
	movea.l	(a7)+,a3
	movea.l	(a7)+,a0
	rts
1:	adda.l	d4,a0
	adda.l	d4,a0
	adda.l	d4,a0
	move.l	a0,g_mask_source.l	| the frame's plane 3
	movea.l	(a7)+,a0
	rts
