| The music sequencer. It plays a song, a stream of event bytes, on Paula channels 0-2 with sampled
| instruments, timed by CIA-B timer A through the operating system's level-6 interrupt server: each
| underflow runs the stage the server record names, and each stage names the next. The tick reads the
| song's events; the notes it starts are switched on by stage B 513 E-clock ticks later; stage C starts
| the tick again 2,769 E-clock ticks after that, a tick every 3,282. While a song plays the player owns
| the level-4 vector, whose handler serves each channel through its entry of g_audio_irq_table, and the
| effect side keeps off the channels (g_music_playing).

| The player's front doors.

| Starts a song: the low byte of D0 = tempo, of D1 = volume, A1 = the song's first event. Only bits 0-6
| of tempo and volume count: speed = tempo x 8 - 7, master volume = volume / 2. A song that plays is
| replaced at once. Keeps every register.
	at	0x49180
R_049180:
	movem.l	d0-d7/a0-a6,-(a7)
	andi.w	#0x7f,d1
	lsr.w	#1,d1				| the master volume, 0-63
	andi.w	#0x7f,d0
	lsl.w	#3,d0
	subq.w	#7,d0				| the speed
	movea.l	a1,a2
	lea	g_instruments.l,a1
	bsr.w	R_049290
	movem.l	(a7)+,d0-d7/a0-a6
	rts

| Stops the song. A0 is $DFF000 afterwards when anything was playing.
	at	0x491a8
R_0491a8:
	move.l	d0,-(a7)
	moveq	#1,d0				| the halt's stop
	bsr.w	R_049390
	move.l	(a7)+,d0
	rts

| Sets the music volume from the low byte of D0 (bits 0-6, halved). Keeps every register.
	at	0x491ba
R_0491ba:
	movem.l	d0-d1/a0,-(a7)
	andi.w	#0x7f,d0
	lsr.w	#1,d0
	bsr.b	R_0491ee
	movem.l	(a7)+,d0-d1/a0
	rts

| Sets the tempo from the low byte of D0: speed = (tempo AND $7F) x 8 - 7, also answered in D0.w; the
| sequencer takes it at its next tick.
	at	0x491ce
R_0491ce:
	andi.w	#0x7f,d0
	lsl.w	#3,d0
	subq.w	#7,d0
	move.w	d0,g_music_player+MP_SPEED.l
	rts

| Resumes what the pause stopped. Keeps every register.
	at	0x491e0
R_0491e0:
	movem.l	d0/a0-a1,-(a7)
	bsr.w	R_049452
	movem.l	(a7)+,d0/a0-a1
	rts

| Applies master volume D0.w (at most 100) to the music channels 0-2 at once; every sounding note takes
| it, whatever its velocity. Answers the value used in D0.w and A0 = $DFF000.
	at	0x491ee
R_0491ee:
	cmpi.w	#100,d0
	ble.b	1f
	moveq	#100,d0
1:	lea	0xdff000.l,a0
	move.w	d0,g_music_player+MP_MASTER_VOLUME.l
	move.w	d0,0xa8(a0)			| AUD0VOL
	move.w	d0,0xb8(a0)			| AUD1VOL
	move.w	d0,0xc8(a0)			| AUD2VOL
	rts

| Plays a sample on channel 3 beside the music: A1 = its PCM, D1.w = its length in words, D2.w = its
| rate index, D4.w = its volume x 2, D0.w = how many times (negative: endless). The player's level-4
| handler counts the plays; it is installed here unless the music or an earlier sample has done so, so
| that the vector kept is always the one from before the player. A0, A3, D2 and D4 change.
	at	0x49220
R_049220:
	lea	0xdff000.l,a0
	move.l	a1,0xd0(a0)			| AUD3LC
	move.w	d1,0xd4(a0)			| AUD3LEN
	add.w	d2,d2
	lea	g_effect_periods.l,a3
	move.w	0(a3,d2.w),0xd6(a0)		| AUD3PER
	lsr.w	#1,d4
	move.w	d4,0xd8(a0)			| AUD3VOL
	tst.w	g_channel3_running.l		| both running flags
	bne.b	1f
	move.l	0x70,g_music_player+MP_OLD_LEVEL4.l
	move.l	#R_049496,0x70
1:	move.b	#0xff,g_channel3_running.l
	move.w	d0,g_music_player+MP_SAMPLE3_REPEATS.l
	bmi.b	2f
	move.l	#R_049a16,g_audio_irq_table+24+4.l
	move.w	#0x8400,0x9a(a0)		| INTENA: AUD3 on
	bra.b	3f
2:	move.w	#0x0400,0x9a(a0)		| endless: no interrupt
3:	move.w	#0x8208,0x96(a0)		| DMACON: AUD3 on
	rts

| Starts the sequencer: A1 = the instrument table, D0.w = speed, A2 = the song's first event, D1.w =
| master volume. With every interrupt masked all four channels fall silent and the effect side is kept
| off them; a song that plays goes on with the new song, the speed and volume from its next events.
| Otherwise the player takes the level-4 vector, names the tick in the level-6 server and starts
| timer A, continuous, at 4096: the first tick comes 4,097 E-clock ticks later. D0, A0 and A1 change.
	at	0x49290
R_049290:
	move.l	a1,g_music_player+MP_INSTRUMENTS.l
	move.w	d0,g_music_player+MP_SPEED.l
	move.l	a2,g_music_player+MP_READ_PTR.l
	move.w	d1,g_music_player+MP_MASTER_VOLUME.l
	move.l	a6,-(a7)
	movea.l	4,a6
	jsr	-150(a6)			| SuperState
	movea.l	(a7)+,a6
	move.l	d0,g_super_scratch.l
	move.w	sr,-(a7)
	ori.w	#0x0700,sr
	lea	0xdff000.l,a0
	move.w	#0x000f,0x96(a0)		| DMACON: AUD0-AUD3 off
	move.w	#0,0xa8(a0)			| AUD0VOL-AUD3VOL
	move.w	#0,0xb8(a0)
	move.w	#0,0xc8(a0)
	move.w	#0,0xd8(a0)
	lea	g_channel_state.l,a1
	clr.b	(a1)				| every channel's kind: idle
	clr.b	16(a1)
	clr.b	32(a1)
	clr.b	48(a1)
	move.b	#1,g_music_playing.l
	tst.b	g_sequencer_running.l
	bmi.b	2f
	tst.b	g_channel3_running.l
	bmi.b	1f				| the channel-3 sample has taken the vector
	move.l	0x70,g_music_player+MP_OLD_LEVEL4.l
	move.l	#R_049496,0x70
1:	move.b	#0xff,g_sequencer_running.l
	move.l	#LEVEL6_SERVER,g_music_player+MP_IRQ_RECORD.l
	movea.l	g_music_player+MP_IRQ_RECORD.l,a1
	move.l	#R_049590,IS_CODE(a1)		| the tick comes first
	move.b	#0x00,0xbfd400.l		| TALO
	move.b	#0x10,0xbfd500.l		| TAHI: the stopped timer loads 4096
	move.b	#0x81,0xbfdd00.l		| ICR: timer A's interrupt enabled
	ori.b	#0x01,0xbfde00.l		| CRA: started, continuous
2:	move.w	(a7)+,sr
	move.l	g_super_scratch.l,d0
	move.l	a6,-(a7)
	movea.l	4,a6
	jsr	-156(a6)			| UserState
	movea.l	(a7)+,a6
	rts

| Halts the player. D0.w positive: stops the song (channels 0-2 off, the level-4 vector back unless the
| channel-3 sample still plays); 0: pauses everything (all four channels off, the vector back, the running
| flags kept for the resume); negative: stops the channel-3 sample. Nothing happens while nothing runs.
| The timer stops, but an underflow already requested is still served: the stages leave at once while
| the sequencer is not running, so that it does not wake the song. A0 = $DFF000 afterwards when anything
| was running; every other register is kept.
	at	0x49390
R_049390:
	tst.w	g_channel3_running.l		| both running flags
	beq.b	9f
	lea	0xdff000.l,a0
	tst.w	d0
	bmi.b	3f
	beq.b	2f
	clr.b	g_sequencer_running.l		| stop
	clr.b	g_music_playing.l
	andi.b	#0xf6,0xbfde00.l		| CRA: timer A stopped, not one-shot
	move.w	#0x0380,0x9a(a0)		| INTENA: AUD0-AUD2 off
	move.w	#0x0007,0x96(a0)		| DMACON: AUD0-AUD2 off
	tst.b	g_channel3_running.l
	bmi.b	9f
	bra.b	8f
2:	move.w	g_channel3_running.l,g_pause_copy.l	| pause
	clr.w	g_channel3_running.l
	andi.b	#0xf6,0xbfde00.l
	move.w	#0x0780,0x9a(a0)		| INTENA: AUD0-AUD3 off
	move.w	#0x000f,0x96(a0)		| DMACON: AUD0-AUD3 off
	bra.b	8f
3:	move.w	#0x0400,0x9a(a0)		| channel-3 stop: INTENA AUD3 off
	move.w	#0x0008,0x96(a0)		| DMACON: AUD3 off
	clr.b	g_channel3_running.l
	tst.b	g_sequencer_running.l
	bmi.b	9f
8:	move.l	g_music_player+MP_OLD_LEVEL4.l,0x70
9:	rts

| The running flags, each 0 or $FF: the channel-3 sample's and the sequencer's.
	at	0x49450
g_channel3_running:
	.byte	0
g_sequencer_running:
	.byte	0

| Resumes what the pause stopped: the running flags come back, and with them the player's level-4
| handler; the channel-3 sample starts over, and the timer goes on from where it stopped with the stage
| that was due. Channels 0-2 stay silent until their next note. A0 changes.
R_049452:
	lea	g_pause_copy.l,a0
	tst.w	(a0)
	beq.b	9f
	move.l	#R_049496,0x70
	move.w	(a0),g_channel3_running.l	| both flags
	tst.b	(a0)
	bpl.b	1f
	move.w	#0x8400,0xdff09a.l		| INTENA: AUD3 on
	move.w	#0x8208,0xdff096.l		| DMACON: AUD3 on
1:	tst.b	1(a0)
	bpl.b	2f
	ori.b	#0x09,0xbfde00.l		| CRA: timer A on, one-shot
2:	clr.w	(a0)
9:	rts

| The running flags as the pause found them.
	at	0x49494
g_pause_copy:
	.word	0

| The level-4 handler while the player owns vector $70: it serves the enabled and requested audio
| interrupts one at a time, channel 1 first, then 3, 0 and 2, each through its entry of
| g_audio_irq_table (A1 = the entry's data, A0 = $DFF000), until none is left. Each handler clears its
| own request. An entry that has no handler yet (an effect's request still pending when the song took
| the channels) is not jumped to: that channel's interrupt is disabled and its request cleared.
R_049496:
	movem.l	d0-d2/a0-a1/a5-a6,-(a7)
	lea	0xdff000.l,a0
	movea.l	4,a6
	move.w	0x1c(a0),d1			| INTENAR
	btst	#14,d1
	beq.b	6f				| the master enable off
	and.w	0x1e(a0),d1			| INTREQR
4:	moveq	#8,d2				| channel 1
	btst	d2,d1
	bne.b	5f
	moveq	#10,d2				| channel 3
	btst	d2,d1
	bne.b	5f
	moveq	#7,d2				| channel 0
	btst	d2,d1
	bne.b	5f
	moveq	#9,d2				| channel 2
	btst	d2,d1
	beq.b	6f
5:	moveq	#0,d0
	bset	d2,d0				| the channel's request bit
	subq.w	#7,d2
	lsl.w	#3,d2				| its entry
	lea	g_audio_irq_table(pc),a5
	movea.l	0(a5,d2.w),a1
	movea.l	4(a5,d2.w),a5
	move.l	a5,d2
	beq.b	7f
	pea	E_049504(pc)
	jmp	(a5)
7:	move.w	d0,0x9a(a0)			| INTENA: no handler, the channel off
	move.w	d0,0x9c(a0)			| INTREQ
	bra.b	E_049504
	.org	0x49504
E_049504:
	move.w	0x1c(a0),d1
	and.w	0x1e(a0),d1
	andi.w	#0x0780,d1
	bne.b	4b
6:	movem.l	(a7)+,d0-d2/a0-a1/a5-a6
	rte

| Per music channel (0-3): the handler's data (a long loaded into A1) and its handler.
	at	0x49518
g_audio_irq_table:
	.space	32

| Stage B of the timer chain: the timer, one-shot from here on, runs 2768 to stage C; the notes that the
| tick started go on, DMA and interrupts together, and the collected bits are cleared. Leaves A5 = the
| server record; keeps every other register.
R_049538:
|@ chips a0
	lea	g_music_player(pc),a5
	tst.b	g_sequencer_running-g_music_player(a5)
	bpl.b	9f				| a request left over from the halt
	move.b	#0xd0,0xbfd400.l		| TALO
	move.b	#0x0a,0xbfd500.l		| TAHI
	ori.b	#0x09,0xbfde00.l		| CRA: started, one-shot
	move.w	MP_PENDING_INTENA(a5),0x9a(a0)	| INTENA
	move.w	MP_PENDING_DMACON(a5),0x96(a0)	| DMACON
	clr.l	MP_PENDING_DMACON(a5)		| both words
	movea.l	MP_IRQ_RECORD(a5),a5
	move.l	#R_049578,IS_CODE(a5)
9:	rts

| Stage C: the timer runs 512 to stage B (the TAHI write of the one-shot timer starts it), and the tick
| follows at once.
	at	0x49578
R_049578:
	tst.b	g_sequencer_running.l
	bpl.b	R_049590			| a request left over from the halt: the tick leaves too
	move.b	#0x00,0xbfd400.l		| TALO
	move.b	#0x02,0xbfd500.l		| TAHI

| The sequencer's tick. The delay counter goes down by the speed; when it runs out, the song's events are
| read up to the next delay byte, each command through g_song_commands. Then stage B is named. Leaves A5
| = the server record; keeps every other register.
R_049590:
	lea	g_music_player(pc),a5
	tst.b	g_sequencer_running-g_music_player(a5)
	bpl.b	9f				| a request left over from the halt
	movem.l	d0-d2/a0/a3/a5-a6,-(a7)
	move.w	MP_SPEED(a5),d0
	sub.w	d0,MP_DELAY(a5)
	bls.b	3f				| borrowed or 0: the delay has run out
	movem.l	(a7)+,d0-d2/a0/a3/a5-a6
E_0495ac:
	addq.w	#4,MP_TICK_COUNT(a5)
	movea.l	MP_IRQ_RECORD(a5),a5
	move.l	#R_049538,IS_CODE(a5)
9:	rts
3:	clr.w	MP_DELAY(a5)
	movea.l	MP_READ_PTR(a5),a0
| The reading loop: a data byte repeats the running status, $FF brings a command byte, any other byte
| is a delay. A command byte of $FF counts as the end; the type (bits 0-5) picks the handler, which
| comes back here with A0 past its operands. D0.w = the command byte, D1.w = type x 4.
E_0495c6:
	moveq	#0,d0
	move.b	(a0)+,d0
	bpl.b	1f
	cmpi.b	#0xff,d0
	bne.b	E_04960a			| a delay
	move.b	(a0)+,d0
	move.b	d0,g_music_player+MP_STATUS.l
	bra.b	2f
1:	subq.l	#1,a0				| the first operand of the running status
	move.b	g_music_player+MP_STATUS(pc),d0
2:	cmpi.b	#0xff,d0
	bne.b	3f
	moveq	#0,d0
3:	moveq	#0,d1
	move.b	d0,d1
	lsl.b	#2,d1
	lea	g_song_commands(pc),a3
	movea.l	0(a3,d1.w),a3
	jmp	(a3)

| The end of the song: it starts over from g_song_start at once, in the same tick; the running status
| is cleared.
	at	0x495fc
R_0495fc:
	clr.b	g_music_player+MP_STATUS.l
	movea.l	g_song_start.l,a0
	bra.b	E_0495c6
| A delay byte D0 ($80 + units): the counter's high byte takes the units, the reading stops here.
E_04960a:
	subi.b	#0x80,d0
	lea	g_music_player(pc),a5
	move.b	d0,MP_DELAY(a5)
	move.l	a0,MP_READ_PTR(a5)
	movem.l	(a7)+,d0-d2/a0/a3/a5-a6
	bra.b	E_0495ac

| The handlers of the song commands by type: end, note on, program change, release.
g_song_commands:
	.long	R_0495fc, R_049710, R_049630, R_049654

| Program change on channel D0 bits 6-7: the channel takes the transpose and the sample of instrument slot
| n (the operand); notes that sound are not touched.
R_049630:
	moveq	#0,d2
	move.b	(a0)+,d2
	lsl.w	#3,d2				| INSTR_BYTES a slot
	movea.l	g_music_player+MP_INSTRUMENTS(pc),a3
	adda.w	d2,a3
	lsr.b	#6,d0				| the channel
	add.w	d0,d0
	add.w	d0,d0				| 4c
	lea	g_music_transposes(pc),a5
	move.w	INSTR_TRANSPOSE(a3),0(a5,d0.w)
	move.l	(a3),g_music_samples-g_music_transposes(a5,d0.w)
	bra.w	E_0495c6

| Release on channel D0 bits 6-7: a sustained note plays the part of its sample after the loop end once
| and stops; a note without a loop end is cut at once, as is one whose sample has no more than a byte
| after the loop end.
	at	0x49654
R_049654:
	lsr.b	#6,d0				| the channel
	add.w	d0,d0				| 2c
	move.w	d0,d1
	add.w	d1,d1				| 4c
	lea	g_music_int_off(pc),a5
	movea.l	g_music_samples-g_music_int_off(a5,d1.w),a3
	lea	0xdff080.l,a6			| the audio registers' end of the chips
	move.l	SMP_LOOP_END(a3),d2
	beq.b	8f				| no loop end: cut
	move.w	0(a5,d0.w),0x1a(a6)		| INTENA: the channel's interrupt off
	move.w	g_music_dma_off-g_music_int_off(a5,d0.w),0x16(a6)	| DMACON: off
	neg.l	d2
	add.l	SMP_LENGTH(a3),d2
	subi.l	#SOUND_SAMPLES,d2		| the tail after the loop end, in bytes
	ble.b	8f
	lsr.l	#1,d2
	beq.b	8f
	add.w	d1,d1
	add.w	d1,d1				| 16c
	move.w	d2,0x24(a6,d1.w)		| AUDxLEN
	move.l	SMP_LOOP_END(a3),d2
	add.l	a3,d2
	move.l	d2,0x20(a6,d1.w)		| AUDxLC
	lsr.w	#2,d1				| 4c
	movea.l	g_music_irq_entries-g_music_int_off(a5,d1.w),a3
	move.l	g_music_oneshot_handlers-g_music_int_off(a5,d1.w),4(a3)
	move.w	g_music_int_on-g_music_int_off(a5,d0.w),0x1a(a6)	| INTENA: on
	move.w	g_music_dma_on-g_music_int_off(a5,d0.w),0x16(a6)	| DMACON: on
	bra.w	E_0495c6
8:	move.w	g_music_dma_off-g_music_int_off(a5,d0.w),0x16(a6)	| DMACON: off
	bra.w	E_0495c6

| The per-channel values of channels 0-2.
	at	0x496c8
g_music_int_off:
	.word	0x0080, 0x0100, 0x0200
g_music_transposes:
	.space	12
g_music_samples:
	.space	12
g_music_irq_entries:
	.long	g_audio_irq_table, g_audio_irq_table+8, g_audio_irq_table+16
g_music_dma_off:
	.word	0x0001, 0x0002, 0x0004
g_music_dma_on:
	.word	0x8201, 0x8202, 0x8204
g_music_int_on:
	.word	0x8080, 0x8100, 0x8200
g_music_oneshot_handlers:
	.long	R_049918, R_049980, R_0499e8

| Note on channel D0 bits 6-7, operands note and velocity: the channel stops at once; velocity 0 leaves
| it so. Otherwise its instrument's sample is loaded, up to the loop end (or whole), at the period of
| note + transpose and the volume velocity x master volume / 64, the channel's handler is chosen
| (sustain when the sample loops, else one-shot), and its DMA and interrupt wait for stage B.
R_049710:
	lsr.b	#6,d0				| the channel
	add.w	d0,d0				| 2c
	move.w	d0,d1
	add.w	d1,d1				| 4c
	lea	g_music_int_off(pc),a5
	lea	0xdff080.l,a6			| the audio registers' end of the chips
	move.w	0(a5,d0.w),0x1a(a6)		| INTENA: the channel's interrupt off
	move.w	g_music_dma_off-g_music_int_off(a5,d0.w),0x16(a6)	| DMACON: off
	tst.b	1(a0)
	bne.b	1f
	addq.l	#2,a0				| velocity 0: a note off
	bra.w	E_0495c6
1:	movea.l	g_music_samples-g_music_int_off(a5,d1.w),a3
	move.w	g_music_transposes-g_music_int_off(a5,d1.w),g_music_player+MP_TRANSPOSE.l
	add.w	d1,d1
	add.w	d1,d1				| 16c
	move.l	a3,0x20(a6,d1.w)		| AUDxLC
	move.l	SMP_LOOP_END(a3),d2
	bne.b	2f
	moveq	#-SOUND_SAMPLES,d2		| no loop end: the whole sample
	add.l	SMP_LENGTH(a3),d2
2:	lsr.l	#1,d2
	move.w	d2,0x24(a6,d1.w)		| AUDxLEN
	moveq	#0,d2
	move.b	(a0)+,d2			| the note
	add.w	g_music_player+MP_TRANSPOSE(pc),d2
	add.w	d2,d2
	move.w	g_note_periods(pc,d2.w),0x26(a6,d1.w)	| AUDxPER
	moveq	#0,d2
	move.b	(a0)+,d2			| the velocity
	mulu.w	g_music_player+MP_MASTER_VOLUME(pc),d2
	lsr.w	#6,d2
	move.w	d2,0x28(a6,d1.w)		| AUDxVOL
	lsr.w	#2,d1				| 4c
	movea.l	g_music_irq_entries-g_music_int_off(a5,d1.w),a6
	tst.l	SMP_LOOP_START(a3)
	beq.b	3f
	move.l	a3,(a6)				| a sustained note: the data is the sample
	move.l	g_music_sustain_handlers(pc,d1.w),4(a6)
	bra.b	4f
3:	move.l	g_music_oneshot_handlers-g_music_int_off(a5,d1.w),4(a6)
4:	move.w	g_music_dma_on-g_music_int_off(a5,d0.w),d2
	or.w	d2,g_music_player+MP_PENDING_DMACON.l
	move.w	g_music_int_on-g_music_int_off(a5,d0.w),d2
	or.w	d2,g_music_player+MP_PENDING_INTENA.l
	bra.w	E_0495c6

| The sustain handlers of channels 0-2.
	at	0x497d2
g_music_sustain_handlers:
	.long	R_0498de, R_049946, R_0499ae

| The Paula period of each note number (note + transpose): equal temperament from note 22 to 86 around
| note 69 = 358, the end values repeated below and above.
g_note_periods:
	.word	5728, 5728, 5728, 5728, 5728, 5728, 5728, 5728, 5728, 5728, 5728, 5728
	.word	5728, 5728, 5728, 5728, 5728, 5728, 5728, 5728, 5728, 5728, 5404, 5104
	.word	4816, 4544, 4288, 4048, 3824, 3608, 3404, 3214, 3034, 2864, 2703, 2551
	.word	2408, 2273, 2145, 2225, 1911, 1804, 1703, 1607, 1517, 1432, 1351, 1276
	.word	1204, 1136, 1072, 1012, 956, 902, 851, 804, 758, 716, 676, 638
	.word	602, 568, 536, 506, 478, 451, 426, 402, 379, 358, 338, 319
	.word	301, 284, 268, 253, 239, 226, 213, 201, 190, 179, 169, 159
	.word	150, 142, 134, 127, 127, 127, 127, 127, 127, 127, 127, 127
	.word	127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127
	.word	127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127, 127
	.word	127, 127, 127, 127, 127, 127, 127, 127

| Sustain handler of channel 0, A1 = the note's sample: the first pass has begun, so the channel's next
| pass and every one after it play the loop, from the loop start to the loop end (or the sample's end);
| the loop needs no further interrupt.
	at	0x498de
R_0498de:
|@ chips a0
	btst	#0,3(a0)			| DMACONR: the channel still plays
	beq.b	2f
	move.l	SMP_LOOP_END(a1),d2
	bne.b	1f
	moveq	#-SOUND_SAMPLES,d2
	add.l	SMP_LENGTH(a1),d2
1:	sub.l	SMP_LOOP_START(a1),d2
	lsr.l	#1,d2
	move.w	d2,0xa4(a0)			| AUD0LEN
	adda.l	SMP_LOOP_START(a1),a1
	move.l	a1,0xa0(a0)			| AUD0LC
	move.w	#0x0080,0x9a(a0)		| INTENA: AUD0 off
2:	move.w	#0x0080,0x9c(a0)		| INTREQ: AUD0
	rts

| One-shot handler of channel 0: the note's block has begun; the stop handler ends it at the next reload.
	at	0x49918
R_049918:
|@ chips a0
	btst	#0,3(a0)			| DMACONR: the channel still plays
	beq.b	1f
	move.l	#R_049932,g_audio_irq_table+0+4.l
1:	move.w	#0x0080,0x9c(a0)		| INTREQ: AUD0
	rts

| Stop handler of channel 0: the block has played once; the channel goes off.
R_049932:
|@ chips a0
	move.w	#0x0001,0x96(a0)		| DMACON: AUD0 off
	move.w	#0x0080,0x9a(a0)		| INTENA: AUD0 off
	move.w	#0x0080,0x9c(a0)		| INTREQ: AUD0
	rts

| Sustain handler of channel 1, A1 = the note's sample: the first pass has begun, so the channel's next
| pass and every one after it play the loop, from the loop start to the loop end (or the sample's end);
| the loop needs no further interrupt.
	at	0x49946
R_049946:
|@ chips a0
	btst	#1,3(a0)			| DMACONR: the channel still plays
	beq.b	2f
	move.l	SMP_LOOP_END(a1),d2
	bne.b	1f
	moveq	#-SOUND_SAMPLES,d2
	add.l	SMP_LENGTH(a1),d2
1:	sub.l	SMP_LOOP_START(a1),d2
	lsr.l	#1,d2
	move.w	d2,0xb4(a0)			| AUD1LEN
	adda.l	SMP_LOOP_START(a1),a1
	move.l	a1,0xb0(a0)			| AUD1LC
	move.w	#0x0100,0x9a(a0)		| INTENA: AUD1 off
2:	move.w	#0x0100,0x9c(a0)		| INTREQ: AUD1
	rts

| One-shot handler of channel 1: the note's block has begun; the stop handler ends it at the next reload.
	at	0x49980
R_049980:
|@ chips a0
	btst	#1,3(a0)			| DMACONR: the channel still plays
	beq.b	1f
	move.l	#R_04999a,g_audio_irq_table+8+4.l
1:	move.w	#0x0100,0x9c(a0)		| INTREQ: AUD1
	rts

| Stop handler of channel 1: the block has played once; the channel goes off.
R_04999a:
|@ chips a0
	move.w	#0x0002,0x96(a0)		| DMACON: AUD1 off
	move.w	#0x0100,0x9a(a0)		| INTENA: AUD1 off
	move.w	#0x0100,0x9c(a0)		| INTREQ: AUD1
	rts

| Sustain handler of channel 2, A1 = the note's sample: the first pass has begun, so the channel's next
| pass and every one after it play the loop, from the loop start to the loop end (or the sample's end);
| the loop needs no further interrupt.
	at	0x499ae
R_0499ae:
|@ chips a0
	btst	#2,3(a0)			| DMACONR: the channel still plays
	beq.b	2f
	move.l	SMP_LOOP_END(a1),d2
	bne.b	1f
	moveq	#-SOUND_SAMPLES,d2
	add.l	SMP_LENGTH(a1),d2
1:	sub.l	SMP_LOOP_START(a1),d2
	lsr.l	#1,d2
	move.w	d2,0xc4(a0)			| AUD2LEN
	adda.l	SMP_LOOP_START(a1),a1
	move.l	a1,0xc0(a0)			| AUD2LC
	move.w	#0x0200,0x9a(a0)		| INTENA: AUD2 off
2:	move.w	#0x0200,0x9c(a0)		| INTREQ: AUD2
	rts

| One-shot handler of channel 2: the note's block has begun; the stop handler ends it at the next reload.
	at	0x499e8
R_0499e8:
|@ chips a0
	btst	#2,3(a0)			| DMACONR: the channel still plays
	beq.b	1f
	move.l	#R_049a02,g_audio_irq_table+16+4.l
1:	move.w	#0x0200,0x9c(a0)		| INTREQ: AUD2
	rts

| Stop handler of channel 2: the block has played once; the channel goes off.
R_049a02:
|@ chips a0
	move.w	#0x0004,0x96(a0)		| DMACON: AUD2 off
	move.w	#0x0200,0x9a(a0)		| INTENA: AUD2 off
	move.w	#0x0200,0x9c(a0)		| INTREQ: AUD2
	rts

| The channel-3 sample's handler: each interrupt, as a play starts, counts one; when the count goes below
| 0 the channel stops. A negative count from the start never gets here.
	at	0x49a16
R_049a16:
|@ chips a0
	btst	#3,3(a0)			| DMACONR: channel 3 still plays
	beq.b	1f
	subq.w	#1,g_music_player+MP_SAMPLE3_REPEATS.l
	bpl.b	1f
	move.w	#0x0008,0x96(a0)		| DMACON: AUD3 off
	move.w	#0x0400,0x9a(a0)		| INTENA: AUD3 off
1:	move.w	#0x0400,0x9c(a0)		| INTREQ: AUD3
	rts

| The start of a song that is not to be played (a sound of type 3).
R_049a3a:
	rts

| The player's record.
g_music_player:
	.space	MP_BYTES
