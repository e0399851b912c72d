| Opaque images: a sprite frame copied over the background, colour 0 included.

| The opaque image path (kinds 2 and $12), entered by the branch of R_04abde with A0 = the node, A2 =
| the frame header and D4-D7 = the clipped box x1c, y1c, x2c, y2c. The blit geometry with the mirroring
| (E_049f76) and the end of the draw (E_049f52) are the masked path's. The A data are the constant $FFFF
| of BLTADAT with the A channel off, cut by the word masks to the frame's pixels inside the blitted
| columns, so no mask is built: one blit per plane with B the frame's plane, C and D the bitmap,
| D = A.B + ~A.C. Planes past the frame's colour planes are cleared over the frame's box. Returns to the
| caller of R_04abde; keeps no register.
	at	0x4a66a
R_04a66a:
	jsr	E_049f76.l		| the blit geometry, and the mirroring
	lea	CUSTOM.l,a3
	move.w	g_first_word_mask.l,BLTAFWM(a3)
	move.w	g_last_word_mask.l,BLTALWM(a3)
	ror.w	#4,d6			| s << 12
	move.w	d6,BLTCON1(a3)
	move.w	d6,d0
	ori.w	#0x07ca,d0		| B, C and D; D = A.B + ~A.C
	move.w	d0,BLTCON0(a3)
	move.w	#DMA_SET_BLTPRI,DMACON(a3)
	move.w	a2,BLTBMOD(a3)
	move.w	a2,BLTAMOD(a3)
	move.w	d5,BLTCMOD(a3)
	move.w	d5,BLTDMOD(a3)
	ori.w	#0x030a,d6		| d6 = BLTCON0 of a plane the frame lacks: C and D; D = ~A.C
	move.w	a1,d5			| d5 = 4 x the frame's colour planes: the first plane cleared
	movea.l	a0,a1
	adda.l	d2,a1			| a1 = source plane 0 at the first blitted word
	moveq	#0,d2			| d2 = 4 x the plane
10:	cmp.w	d5,d2
	blt.b	11f
	move.w	d6,BLTCON0(a3)		| a plane the frame lacks: cleared over the frame
11:	move.l	a1,BLTBPT(a3)
	move.w	#0xffff,BLTADAT(a3)
	move.l	0(a5,d2.w),d0
	add.l	d3,d0
	move.l	d0,BLTDPT(a3)
	move.l	d0,BLTCPT(a3)
	move.w	d7,BLTSIZE(a3)
12:	btst	#BBUSY_BIT,DMACONR(a3)
	bne.b	12b
	adda.l	d4,a1			| the next frame plane
	addq.w	#4,d2
	cmpi.w	#20,d2
	blt.b	10b
	jmp	E_049f52.l		| the end of the draw
