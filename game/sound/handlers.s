| The sound system's interrupt handlers and the Paula end of the tone and noise effects: the game's own
| vertical-blank handler, its install into vector $6C and the way back out at shutdown, the DMA-start
| countdown of each channel, and the channel driver. Each switch to supervisor state goes through exec's
| SuperState and back through UserState with the value SuperState answered.

| Sound shutdown: sampled effects and music stopped, all audio DMA and interrupts off, vector $70 back.
	at	0x409ac
R_0409ac:
	jsr	R_04913c.l			| stop every sampled effect
	jsr	R_0491a8.l			| stop the music
	move.w	#0x000f,0xdff096.l		| DMACON: AUD0-AUD3 off
	move.w	#0x0780,0xdff09a.l		| INTENA: AUD0-AUD3 off
	move.l	a6,-(a7)
	movea.l	4,a6
	jsr	-150(a6)			| SuperState
	movea.l	(a7)+,a6
	move.l	d0,g_super_scratch.l
	move.l	g_old_level4_vector.l,0x70
	move.l	g_super_scratch.l,d0
	move.l	a6,-(a7)
	movea.l	4,a6
	jsr	-156(a6)			| UserState
	movea.l	(a7)+,a6
	rts

	at	0x409fe
| Installs the vertical-blank handler in vector $6C, with every interrupt masked while it is written;
| the frame pacing starts from zero. D0 changes.
R_0409fe:
	clr.b	g_frame_period.l
	clr.b	g_vblank_count.l
	clr.b	g_vblank_spare.l
	move.l	a6,-(a7)
	movea.l	4,a6
	jsr	-150(a6)			| SuperState
	movea.l	(a7)+,a6
	move.l	d0,g_super_scratch.l
	move.w	sr,-(a7)
	move.w	#0x2700,sr
	move.l	0x6c,g_old_level3_vector.l
	move.l	#R_040a94,0x6c
	move.w	(a7)+,sr
	move.l	g_super_scratch.l,d0
	move.l	a6,-(a7)
	movea.l	4,a6
	jsr	-156(a6)			| UserState
	movea.l	(a7)+,a6
	rts

	at	0x40a56
| Puts the level-3 vector back as the install found it. D0 changes.
R_040a56:
	move.l	a6,-(a7)
	movea.l	4,a6
	jsr	-150(a6)			| SuperState
	movea.l	(a7)+,a6
	move.l	d0,g_super_scratch.l
	move.w	sr,-(a7)
	move.w	#0x2700,sr
	move.l	g_old_level3_vector.l,0x6c
	move.w	(a7)+,sr
	move.l	g_super_scratch.l,d0
	move.l	a6,-(a7)
	movea.l	4,a6
	jsr	-156(a6)			| UserState
	movea.l	(a7)+,a6
	rts

| The vertical-blank handler: counts the tick, runs the DMA-start countdowns of channels 3 to 0 and the
| per-frame tick, then returns into the handler that was in the vector before, with the interrupt's own
| exception frame still on the stack. Every register of the interrupted code is kept.
	at	0x40a94
R_040a94:
	movem.l	d0-d7/a0-a6,-(a7)
	addq.w	#1,g_tick_count.l
	moveq	#3,d3
1:	bsr.w	R_040abc
	dbra	d3,1b
	jsr	0x4760e				| the per-frame tick
	movem.l	(a7)+,d0-d7/a0-a6
	move.l	g_old_level3_vector.l,-(a7)
	rts

	at	0x40abc
| DMA-start countdown of channel D3.w: when its countdown runs out the channel's DMA goes on, with its
| audio interrupt enabled only for a sample that still has plays to count. Keeps every register.
R_040abc:
	tst.b	g_music_playing.l
	bne.b	9f				| the music owns the channels
	movem.l	d0-d1/a0,-(a7)
	move.w	d3,d0
	lsl.w	#4,d0
	lea	g_channel_state.l,a0
	adda.w	d0,a0
	tst.b	(a0)				| kind
	beq.b	8f
	tst.b	1(a0)				| countdown
	beq.b	8f
	subq.b	#1,1(a0)
	bne.b	8f
	moveq	#0,d0
	bset	d3,d0
	lsl.w	#7,d0				| the channel's AUDx bit
	move.w	d0,0xdff09a.l			| INTENA: its audio interrupt off
	moveq	#0,d1
	bset	d3,d1
	ori.w	#0x8200,d1
	move.w	d1,0xdff096.l			| DMACON: DMAEN and the channel's DMA on
	tst.b	(a0)
	bpl.b	8f				| a tone or noise counts no plays
	tst.w	2(a0)				| plays_left
	beq.b	8f
	ori.w	#0x8000,d0
	move.w	d0,0xdff09a.l			| INTENA: its audio interrupt on
8:	movem.l	(a7)+,d0-d1/a0
9:	rts

| The volume curve of noise voices, indexed by the volume's whole part / 4.
	at	0x40b3c
g_noise_volumes:
	.byte	0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3
	.byte	4, 4, 5, 6, 7, 9, 12, 16, 20, 25, 30, 38, 48, 53, 60, 64

| Programs channel D3.w from voice A3: mode 0 switches its DMA off; a tone plays the one-word square
| wave, a noise the 2,000-byte noise wave, at the volume and period the voice's volume and pitch give. A
| channel whose kind is the voice's mode only gets the new volume and period; any other is loaded anew
| with its DMA off, and the countdown starts it at the next vertical blank. Nothing is written while the
| music owns the channels or a sample holds this one. Keeps every register but A0.
	at	0x40b7c
R_040b7c:
	tst.b	g_music_playing.l
	bne.w	9f
	movem.l	d0-d7/a1,-(a7)
	move.w	d3,d7
	lsl.w	#4,d7				| 16c: the channel's record and registers
	lea	g_channel_state.l,a0
	adda.w	d7,a0
	tst.b	(a0)
	bmi.w	8f				| a sample holds the channel
	moveq	#0,d1
	bset	d3,d1				| the channel's DMA bit
	move.b	2(a3),d2			| mode
	bne.b	1f
	move.w	d1,0xdff096.l			| DMACON: the channel's DMA off
	bra.w	8f
1:	moveq	#0,d0
	move.b	6(a3),d0			| the volume's whole part
	moveq	#0,d4
	move.w	10(a3),d4			| pitch
	btst	#1,d2
	bne.b	2f
	lsr.w	#1,d0				| tone: volume h / 2 + 1
	addq.w	#1,d0
	mulu.w	#7,d4
	lsr.l	#3,d4
	addi.w	#200,d4				| period pitch * 7 / 8 + 200
	move.l	g_tone_wave.l,d5
	moveq	#1,d6				| one word
	bra.b	3f
2:	lsr.w	#2,d0				| noise: volume from the curve + 1
	lea	g_noise_volumes.l,a1
	move.b	0(a1,d0.w),d0
	addq.w	#1,d0
	lsr.w	#5,d4
	addi.w	#358,d4				| period pitch / 32 + 358
	move.l	g_noise_wave.l,d5
	move.w	#1000,d6			| 1,000 words
3:	lea	0xdff0a0.l,a1			| AUD0LC
	adda.w	d7,a1
	cmp.b	(a0),d2
	bne.b	4f
	move.w	d0,8(a1)			| AUDxVOL
	move.w	d4,6(a1)			| AUDxPER
	ori.w	#0x8200,d1
	move.w	d1,0xdff096.l			| DMACON: the channel plays on
	bra.w	8f
4:	move.b	d2,(a0)				| kind := mode
	move.b	#1,1(a0)			| countdown
	move.w	d0,8(a1)			| AUDxVOL
	move.w	d4,6(a1)			| AUDxPER
	move.l	d5,(a1)				| AUDxLC
	move.w	d6,4(a1)			| AUDxLEN
	move.w	d1,0xdff096.l			| DMACON: DMA off until the countdown
8:	movem.l	(a7)+,d0-d7/a1
9:	rts
	at	0x40c86
