| Resource conversion, run once on every resource right after it is registered, while g_file_flags still
| holds the flags of its file: the sound converter unpacks delta-packed sampled sounds in place, the image
| converter turns 4-bit chunky frames into planes and replaces the fourth plane of two- and three-colour
| plane frames by their transparency mask. Both borrow the 32,000 bytes from the first plane of the
| display buffer being drawn as scratch memory, and neither writes past them: a frame whose plane would
| not fit is left as it is, and a sound whose packed part would not fit is cut to what does.

	at	0x40c9e
	.set	SCRATCH_PLANE, 8000		| one plane of 320 x 200
	.set	SCRATCH_BYTES, 4 * SCRATCH_PLANE
| Sound conversion. A1 = the resource. When the file marks its sounds delta-packed, every sampled sound
| (type 1 or 2) whose packed flag is 1 is unpacked in place. Its length L counts the 16-byte header and
| the unpacked samples; the (L - 16) / 2 packed bytes from +16 are the first sample, then two 4-bit steps
| a byte, high nibble first, into the delta table, added with wrap-around. The two samples of the last
| packed byte are cleared and L is lowered by 2. A sound of fewer than two packed bytes is left as it
| is. Every register is kept.
R_040c9e:
	btst	#FILE_CHUNKY_BIT,g_file_flags.l
	beq.w	9f
	movem.l	d0-d5/a0-a5,-(a7)
	movea.l	a1,a0
	adda.l	RES_SPRITE_BANK(a1),a0
	move.w	BANK_SOUNDS(a0),d2
	beq.w	8f
	subq.w	#1,d2
	movea.l	a0,a2
	adda.l	BANK_SOUND_TABLE(a0),a2
	lea	delta_table(pc),a5
	moveq	#0,d1
1:	movea.l	a2,a3
	adda.l	(a2)+,a3			| the sound, from its entry in the sound table
	cmpi.b	#1,SOUND_TYPE(a3)
	beq.b	2f
	cmpi.b	#2,SOUND_TYPE(a3)
	bne.b	7f
2:	cmpi.b	#1,SOUND_PACKED(a3)
	bne.b	7f
	move.l	SOUND_LENGTH(a3),d3
	cmpi.l	#SOUND_SAMPLES + 4,d3
	bcs.b	7f
	subi.l	#SOUND_SAMPLES,d3
	lsr.l	#1,d3				| n, the packed bytes
	cmpi.l	#SCRATCH_BYTES,d3
	bls.b	3f
	move.l	#SCRATCH_BYTES,d3		| cut to what the scratch holds:
	move.l	#SOUND_SAMPLES + 2 * SCRATCH_BYTES,SOUND_LENGTH(a3)	| the length n bytes unpack to
3:	movea.l	g_back_plane0.l,a0
	lea	SOUND_SAMPLES(a3),a4
	move.l	d3,d4
	lsr.l	#1,d4				| the packed bytes go to the scratch as whole words
	bra.b	5f
4:	move.w	(a4)+,(a0)+
5:	dbf	d4,4b
	movea.l	g_back_plane0.l,a0
	lea	SOUND_SAMPLES(a3),a4
	move.b	(a0)+,d0			| the first sample
	move.b	d0,(a4)+
	move.w	d3,d4
	subq.w	#2,d4				| n - 1 bytes of two steps each
6:	move.b	(a0)+,d1
	move.w	d1,d5
	lsr.w	#4,d5
	add.b	0(a5,d5.w),d0
	move.b	d0,(a4)+
	andi.w	#15,d1
	add.b	0(a5,d1.w),d0
	move.b	d0,(a4)+
	dbf	d4,6b
	clr.b	-(a4)				| the samples of the last packed byte
	clr.b	-(a4)
	subq.l	#2,SOUND_LENGTH(a3)
7:	dbf	d2,1b
8:	movem.l	(a7)+,d0-d5/a0-a5
9:	rts
	.org	0x40d66

| The steps of delta-packed sounds, indexed by a 4-bit code.
delta_table:
	.byte	-34, -21, -13, -8, -5, -3, -2, -1, 1, 2, 3, 5, 8, 13, 21, 34
	.org	0x40d76

| Image conversion. A1 = the resource. Frames of kinds 0 and 2 (images of four planes, width a multiple
| of 16) are converted in place. In a file with chunky images each frame's pixels, four 4-bit pixels a
| word with the leftmost in the top nibble, become four planes; in a planar file only frames whose flags
| ask for a mask are taken. Then the fourth plane is written as the mask, planes 0 OR 1 with flag bit 4,
| planes 0 OR 1 OR 2 with flag bit 5 (bit 4 wins), or kept as the fourth plane without either. Every View
| is to be projected again, whatever the frames. Every register is kept.
|   A2 frame table entry, A3 frame, A4 pixels, A5 scratch, D6 words of a plane - 1, D7 frames left.
R_040d76:
	move.b	#1,g_force_reproject.l
	movem.l	d0-d7/a0-a6,-(a7)
	movea.l	a1,a0
	adda.l	RES_SPRITE_BANK(a1),a0
	move.w	BANK_FRAMES(a0),d7
	beq.w	9f
	subq.w	#1,d7
	movea.l	a0,a2
	adda.l	BANK_FRAME_TABLE(a0),a2
	movea.l	g_back_planes.l,a5
	movea.l	(a5),a5				| the scratch: four planes from the first
1:	movea.l	a2,a3
	adda.l	(a2)+,a3			| the frame, from its entry in the frame table
	move.b	FRAME_KIND(a3),d0
	beq.b	2f
	cmpi.b	#2,d0
	bne.w	8f
2:	moveq	#0,d6
	move.w	FRAME_WIDTH(a3),d6
	addq.l	#1,d6
	lsr.l	#4,d6				| words in a row of one plane
	move.w	FRAME_HEIGHT(a3),d0
	addq.w	#1,d0
	mulu.w	d0,d6				| words in a plane
	subq.l	#1,d6
	cmpi.l	#SCRATCH_PLANE / 2,d6		| empty, or larger than a scratch plane: left as it is
	bcc.w	8f
	lea	FRAME_PIXELS(a3),a4
	btst	#FILE_CHUNKY_BIT,g_file_flags.l
	beq.b	5f
| Chunky: every four words of pixels give one word of each plane, the first pixel in bit 15.
	move.l	d6,d0
	addq.l	#1,d0
	add.l	d0,d0
	lea	0(a5,d0.l),a0			| the end of scratch plane 0
	movea.l	a5,a6
3:	moveq	#3,d5
4:	move.w	(a4)+,d4			| four pixels, bit n of each going to plane n
	swap	d5
	move.w	#3,d5
41:	add.w	d4,d4
	roxl.w	#1,d3
	add.w	d4,d4
	roxl.w	#1,d2
	add.w	d4,d4
	roxl.w	#1,d1
	add.w	d4,d4
	roxl.w	#1,d0
	dbf	d5,41b
	swap	d5
	dbf	d5,4b
	move.w	d0,(a6)
	move.w	d1,SCRATCH_PLANE(a6)
	move.w	d2,2 * SCRATCH_PLANE(a6)
	move.w	d3,3 * SCRATCH_PLANE(a6)
	addq.l	#2,a6
	cmpa.l	a0,a6
	bcs.b	3b
	bra.b	7f
| Planar: only a frame that asks for a mask is taken; its four planes go to the scratch.
5:	move.b	FRAME_FLAGS(a3),d0
	andi.b	#0x30,d0
	beq.w	8f
	movea.l	a5,a0
	moveq	#3,d5
6:	movea.l	a0,a6
	move.w	d6,d4
61:	move.w	(a4)+,(a6)+
	dbf	d4,61b
	lea	SCRATCH_PLANE(a0),a0
	dbf	d5,6b
| Back into the frame: planes 0, 1 and 2, then the fourth.
7:	lea	FRAME_PIXELS(a3),a4
	movea.l	a5,a0
	moveq	#2,d5
71:	movea.l	a0,a6
	move.w	d6,d4
72:	move.w	(a6)+,(a4)+
	dbf	d4,72b
	lea	SCRATCH_PLANE(a0),a0
	dbf	d5,71b
	movea.l	a5,a6
	move.w	d6,d4
	btst	#4,FRAME_FLAGS(a3)
	bne.b	74f
	btst	#5,FRAME_FLAGS(a3)
	bne.b	75f
73:	move.w	(a0)+,(a4)+			| no mask: scratch plane 3
	dbf	d4,73b
	bra.b	8f
74:	move.w	(a6),d0				| two colour planes: the mask is plane 0 OR plane 1
	or.w	SCRATCH_PLANE(a6),d0
	move.w	d0,(a4)+
	addq.l	#2,a6
	dbf	d4,74b
	bra.b	8f
75:	move.w	(a6),d0				| three: plane 0 OR plane 1 OR plane 2
	or.w	SCRATCH_PLANE(a6),d0
	or.w	2 * SCRATCH_PLANE(a6),d0
	move.w	d0,(a4)+
	addq.l	#2,a6
	dbf	d4,75b
8:	dbf	d7,1b
9:	movem.l	(a7)+,d0-d7/a0-a6
	rts
	.org	0x40f46			| the rest of the stretch, up to the next routine
