| The sampled-effect player. A sample request that the voice allocator has given a voice is programmed
| into the Paula channel of that voice with its DMA off; the channel's countdown switches the DMA on at
| the third vertical blank and enables the channel's audio interrupt. Paula raises that interrupt when
| the DMA starts and each time it starts the sample over; the level-4 handler counts the plays down and
| switches the channel off when they run out, so that a sample of n repeats is heard n times in full.
| Only the voice's priority belongs to the sample; the tone and noise driver keeps off the channel
| while a sample holds it.

| Starts the sample of the sound request on the channel of voice A3 ($48788 + 16c for channel c), at
| the rate of its index (out of 1-19: the default rate). Dropped while the music owns the channels;
| nothing happens for an A3 that is no voice. Keeps every register.
	at	0x48ed8
R_048ed8:
	movem.l	d0-d7/a0-a6,-(a7)
	tst.b	g_music_playing.l
	bne.b	9f
	move.l	a3,d3
	subi.l	#g_voices,d3
	cmpi.l	#3*VOICE_BYTES,d3
	bhi.b	9f				| below voice 0 or beyond voice 3
	moveq	#VOICE_BYTES-1,d0
	and.w	d3,d0
	bne.b	9f				| inside a voice
	lsr.w	#4,d3				| the channel
	move.b	g_request_priority.l,VOICE_PRIORITY(a3)
	moveq	#0,d2
	move.b	g_request_rate.l,d2
	subq.b	#1,d2
	cmpi.b	#RATE_LAST-1,d2
	bls.b	1f
	moveq	#RATE_DEFAULT-1,d2		| 0 or beyond the table, taken as signed
1:	addq.w	#1,d2
	movea.l	g_request_data.l,a1
	move.w	g_request_repeats.l,d0
	move.l	g_request_length.l,d1
	moveq	#0,d4
	move.b	g_request_volume.l,d4
	bsr.w	R_048f92
9:	movem.l	(a7)+,d0-d7/a0-a6
	rts

| The Paula period of each rate index: about i kHz for i = 1 to 15, i + 1 kHz for 16 to 19. Entry 0
| is never chosen.
	at	0x48f6a
g_effect_periods:
	.word	3580, 3580, 1790, 1193, 895, 716, 596, 511, 447, 397
	.word	358, 325, 298, 275, 255, 238, 210, 198, 188, 179

| Programs channel D3.w (0-3) for a sample: A1 = the PCM, D1.l = its length in bytes (an odd last byte
| is not played), D0.w = the repeats, D2.w = the rate index (1-19), the low byte of D4 = the volume
| (0-255, played at volume / 2 + 1, at most 100). With every interrupt masked: the channel's DMA off,
| its volume, period, location and length, its ChannelState (plays left = repeats + 1, a sample, its
| DMA due at the third vertical blank, where its PCM lies) and its audio interrupt off. Keeps every
| register.
R_048f92:
	movem.l	d0-d7/a0-a2/a6,-(a7)
	move.w	d0,d5				| the repeats: SuperState answers in D0
	movea.l	4,a6
	jsr	-150(a6)			| SuperState
	move.l	d0,g_super_scratch.l
	move.w	sr,-(a7)
	ori.w	#0x0700,sr
	moveq	#0,d6
	bset	d3,d6				| the channel's bit
	move.w	d3,d7
	lsl.w	#4,d7				| 16c: the channel's record and registers
	lea	0xdff0a0.l,a0			| AUD0LC
	adda.w	d7,a0
	move.w	d6,0xdff096.l			| DMACON: the channel's DMA off
	andi.w	#0xff,d4
	lsr.w	#1,d4
	addq.w	#1,d4
	cmpi.w	#SAMPLE_VOLUME_MAX,d4
	bls.b	1f
	moveq	#SAMPLE_VOLUME_MAX,d4
1:	move.w	d4,AUD_VOL(a0)
	lea	g_effect_periods.l,a2
	add.w	d2,d2
	move.w	0(a2,d2.w),AUD_PER(a0)
	move.l	a1,(a0)				| AUDxLC
	lsr.l	#1,d1				| bytes to words
	move.w	d1,AUD_LEN(a0)
	lea	g_channel_state.l,a2
	adda.w	d7,a2
	addq.w	#1,d5
	move.w	d5,CHAN_PLAYS_LEFT(a2)
	move.l	a1,CHAN_DATA(a2)		| kept for an unload that moves it
	move.b	#CHAN_SAMPLE,(a2)		| kind
	move.b	#SAMPLE_START_BLANKS,CHAN_COUNTDOWN(a2)
	lsl.w	#7,d6
	move.w	d6,0xdff09a.l			| INTENA: the channel's audio interrupt off
	move.w	(a7)+,sr
	move.l	g_super_scratch.l,d0
	movea.l	4,a6
	jsr	-156(a6)			| UserState
	movem.l	(a7)+,d0-d7/a0-a2/a6
	rts

| Stops the sample of channel D3.w (voice A3), playing or waiting to start: the channel is free again,
| the voice's priority 0, the DMA and the audio interrupt off. A channel that holds no sample is left
| as it is. Keeps every register.
	at	0x4905a
R_04905a:
	movem.l	d1/a1,-(a7)
	lea	g_channel_state.l,a1
	move.w	d3,d1
	lsl.w	#4,d1
	adda.w	d1,a1
	tst.b	(a1)				| kind
	bpl.b	1f
	clr.b	(a1)
	clr.b	VOICE_PRIORITY(a3)
	moveq	#0,d1
	bset	d3,d1
	move.w	d1,0xdff096.l			| DMACON: the channel's DMA off
	lsl.w	#7,d1
	move.w	d1,0xdff09a.l			| INTENA: its audio interrupt off
1:	movem.l	(a7)+,d1/a1
	rts

| The audio interrupt of the sampled effects (level 4, vector $70): every channel whose request is
| raised and enabled counts one play; then all four audio requests are cleared. The interrupted code
| finds its registers as they were.
	at	0x49092
R_049092:
	movem.l	d1-d3/a1/a3,-(a7)
	lea	(g_channel_state+CHAN_PLAYS_LEFT).l,a1
	move.w	0xdff01e.l,d2			| INTREQR
	and.w	0xdff01c.l,d2			| INTENAR
	lea	g_voices.l,a3
	moveq	#0,d3
1:	move.w	d3,d1
	addq.w	#7,d1
	btst	d1,d2				| the channel's AUDx bit
	beq.b	2f
	bsr.w	R_04910c
2:	lea	VOICE_BYTES(a3),a3
	addq.w	#1,d3
	cmpi.w	#4,d3
	blt.b	1b
	movem.l	(a7)+,d1-d3/a1/a3
	move.w	#0x0780,0xdff09c.l		| INTREQ: the four audio requests cleared
	rte

| One play of channel D3.w (voice A3) counted, A1 = the plays-left word of channel 0: when none are
| left the channel is free again, the voice's priority 0, its DMA and audio interrupt off. Changes D1.
	at	0x4910c
R_04910c:
	move.w	d3,d1
	lsl.w	#4,d1
	subq.w	#1,0(a1,d1.w)
	bne.b	1f
	clr.b	VOICE_PRIORITY(a3)
	clr.b	-CHAN_PLAYS_LEFT(a1,d1.w)	| kind
	moveq	#0,d1
	bset	d3,d1
	move.w	d1,0xdff096.l			| DMACON: the channel's DMA off
	lsl.w	#7,d1
	move.w	d1,0xdff09a.l			| INTENA: its audio interrupt off
1:	rts

| Stops the samples of all four channels. Keeps every register.
	at	0x4913c
R_04913c:
	movem.l	d3/a3,-(a7)
	lea	g_voices.l,a3
	moveq	#0,d3
1:	bsr.w	R_04905a
	lea	VOICE_BYTES(a3),a3
	addq.w	#1,d3
	cmpi.w	#4,d3
	blt.b	1b
	movem.l	(a7)+,d3/a3
	rts
